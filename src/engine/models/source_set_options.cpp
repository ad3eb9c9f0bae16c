/*
 * Creates the source options through the factory at construction; an unknown kind makes the
 * factory throw.
 */
#include "engine/models/source_set_options.h"

#include "engine/models/option_model_factory.h"

TSourceSetOptions::TSourceSetOptions(IOptionModelFactory& factory, const QString& sourceType)
    : FSourceType(sourceType), FSourceOptions(factory.NewSourceOptions(sourceType)) {}

TSourceSetOptions::~TSourceSetOptions() = default;
