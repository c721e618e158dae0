#include "shell/DatabaseFiles.h"
