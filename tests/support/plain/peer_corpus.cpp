/*
 * Paths into the peer corpus come from the build-time TARVELO_PEERS_DIR, and the corpus counts as
 * present only through its MANIFEST.tsv.
 */
#include "peer_corpus.h"

namespace testsupport {

std::filesystem::path PeerCorpusDir() {
  return std::filesystem::path(TARVELO_PEERS_DIR);
}

std::filesystem::path PeerFile(const std::string& name) {
  return PeerCorpusDir() / name;
}

bool HavePeerCorpus() {
  // With the error_code overload, an unreachable folder gives false rather than an exception.
  std::error_code error;
  return std::filesystem::is_regular_file(PeerFile("MANIFEST.tsv"), error);
}

}  // namespace testsupport
