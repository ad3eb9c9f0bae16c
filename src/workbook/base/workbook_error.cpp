#include "workbook/base/workbook_error.h"
