// What a test program's files include most: the standard headers and
// GoogleTest (see Standard.h).
#include "Standard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
