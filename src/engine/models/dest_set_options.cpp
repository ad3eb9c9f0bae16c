/*
 * Stores the destination kind and has the factory make the matching destination model, owned here.
 */
#include "engine/models/dest_set_options.h"

#include "engine/models/option_model_factory.h"

TDestSetOptions::TDestSetOptions(IOptionModelFactory& factory, const QString& destType)
    : FDestType(destType), FDestOptions(factory.NewDestOptions(destType)) {}

TDestSetOptions::~TDestSetOptions() = default;
