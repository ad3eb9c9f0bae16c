#include "workbook/workbook_error.h"
