#pragma once
// The destination column of the item map for file destinations (workbooks):
// every item's destination is created from its source item name, so the base
// behaviour is all it needs.
#include "engine/models/item_map_dest_column_options.h"

class TFileItemMapDestColumnOptions : public TItemMapDestColumnOptions {};
