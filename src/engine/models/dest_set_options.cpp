#include "engine/models/dest_set_options.h"

#include "engine/factory/convert_session_object_factory.h"

TDestSetOptions::TDestSetOptions(TConvertSessionObjectFactory& factory, const QString& destType)
    : FDestType(destType), FDestOptions(factory.NewDestOptions(destType)) {}

TDestSetOptions::~TDestSetOptions() = default;
