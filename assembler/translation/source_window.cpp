/*
 * Provides one shared do-nothing window, built on the first call.
 */
#include "assembler/translation/source_window.h"

namespace translation {

SourceWindow& NullWindow() {
    static NullSourceWindow window;
    return window;
}

}  // namespace translation
