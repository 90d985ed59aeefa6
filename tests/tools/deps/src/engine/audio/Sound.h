/*
 * Declares an empty type in a header that includes nothing.
 */
#pragma once

struct Sound {};
