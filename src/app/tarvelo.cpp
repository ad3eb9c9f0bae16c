/*
 * Creates the single application object on the first call and returns the existing one afterwards;
 * a failed Construct frees the half-built object through Destroy and rethrows.
 */
#include "app/tarvelo.h"

#include "base/exception.h"

TTarvelo::TTarvelo() = default;

TTarvelo& TTarvelo::GetInstance() {
  if (FInstance) {
    auto* existing = dynamic_cast<TTarvelo*>(FInstance);
    if (!existing) throw Exception(QStringLiteral("TTarvelo not create."));
    return *existing;
  }
  auto* app = new TTarvelo();
  try {
    app->Construct();
  } catch (...) {
    app->Destroy();
    throw;
  }
  return *app;
}
