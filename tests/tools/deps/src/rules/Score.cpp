#include "rules/Score.h"
