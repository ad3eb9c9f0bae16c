#pragma once
// The corpus of real workbooks made by spreadsheet programs, kept outside the
// repository in ../shared/testdata/peers. A clone without that folder still
// builds and passes: tests that read it skip, naming the folder they looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// The corpus folder (TARVELO_PEERS_DIR).
std::filesystem::path PeerCorpusDir();
// A file of the corpus.
std::filesystem::path PeerFile(const std::string& name);
// Whether the corpus is there (its manifest exists).
bool HavePeerCorpus();

}  // namespace testsupport

// Skips the current test when the corpus is missing.
#define SKIP_WITHOUT_PEER_CORPUS()                                                \
  do {                                                                            \
    if (!testsupport::HavePeerCorpus())                                           \
      GTEST_SKIP() << "needs the shared peer workbooks, not found at "            \
                   << testsupport::PeerCorpusDir().string()                       \
                   << " (the folder ../shared beside the repository holds them)"; \
  } while (false)
