#include "assembler/translation/assembler.h"
