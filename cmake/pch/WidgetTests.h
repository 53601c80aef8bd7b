// What a widget test's files include most: Widgets.h and GoogleTest. QtTest
// stays out: its macros carry each test folder's own paths.
#include "Widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
