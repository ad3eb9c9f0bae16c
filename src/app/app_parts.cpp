/*
 * Keeps the registered seams in one function-local static, created on first use, so that the
 * setters and getters share it without a global initialized at load time. Getters hand out raw
 * pointers whose objects stay owned by the stored shared pointers until the seam is replaced or
 * Reset is called.
 */
#include "app/app_parts.h"

#include "app/gui_runner.h"

namespace {

struct TParts {
  std::shared_ptr<ISessionFramePart> session;
  std::shared_ptr<IDBFramePart> db;
  std::shared_ptr<IBatchFramePart> batch;
  TAppParts::TCmdLineProcessorCreator cmdLine;
  std::shared_ptr<IGuiRunner> gui;
};

TParts& Parts() {
  static TParts parts;
  return parts;
}

}  // namespace

void TAppParts::SetSessionPart(std::shared_ptr<ISessionFramePart> part) {
  Parts().session = std::move(part);
}

void TAppParts::SetDBPart(std::shared_ptr<IDBFramePart> part) {
  Parts().db = std::move(part);
}

void TAppParts::SetBatchPart(std::shared_ptr<IBatchFramePart> part) {
  Parts().batch = std::move(part);
}

void TAppParts::SetCmdLineProcessorCreator(TCmdLineProcessorCreator creator) {
  Parts().cmdLine = std::move(creator);
}

void TAppParts::SetGuiRunner(std::shared_ptr<IGuiRunner> runner) {
  Parts().gui = std::move(runner);
}

void TAppParts::Reset() {
  // Assigning a default TParts drops every pointer and the creator at once.
  Parts() = TParts{};
}

ISessionFramePart* TAppParts::SessionPart() {
  return Parts().session.get();
}

IDBFramePart* TAppParts::DBPart() {
  return Parts().db.get();
}

IBatchFramePart* TAppParts::BatchPart() {
  return Parts().batch.get();
}

std::unique_ptr<ICmdLineProcessor> TAppParts::NewCmdLineProcessor() {
  // Each call runs the creator and yields a new processor owned by the caller.
  return Parts().cmdLine ? Parts().cmdLine() : nullptr;
}

IGuiRunner* TAppParts::GuiRunner() {
  return Parts().gui.get();
}
