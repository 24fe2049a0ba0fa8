// The record lives whole in its header; the fuzz build still lists this file.
#include "services/household/Family.h"
