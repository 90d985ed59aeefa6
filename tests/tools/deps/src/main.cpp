/*
 * Includes the score header, does no work and reports success.
 */
#include "rules/Score.h"

int main() {
    return 0;
}
