#include "engine/models/source_set_options.h"

#include "engine/factory/convert_session_object_factory.h"

TSourceSetOptions::TSourceSetOptions(TConvertSessionObjectFactory& factory,
                                     const QString& sourceType)
    : FSourceType(sourceType), FSourceOptions(factory.NewSourceOptions(sourceType)) {}

TSourceSetOptions::~TSourceSetOptions() = default;
