#include "assembler/translation/common.h"
