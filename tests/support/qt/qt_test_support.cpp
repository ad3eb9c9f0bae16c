#include "qt_test_support.h"
