/*
 * Declares an empty type and includes nothing, ending include chains.
 */
#pragma once

struct Clock {};
