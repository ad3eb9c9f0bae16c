#pragma once
// xl/theme/theme1.xml: the fixed text of the default Office theme, written
// as it is (it carries its own declaration).
#include <string_view>

#include "workbook/xlsx/xml_writer.h"

namespace workbook {

extern const std::string_view kDefaultThemeText;

void WriteTheme(TXmlWriter& xml);

}  // namespace workbook
