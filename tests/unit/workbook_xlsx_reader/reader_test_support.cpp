/*
 * Builds the files the xlsx reader tests read. Every path lies in one folder under the private
 * test home, and fixed names such as built.zip and snippet.py are overwritten by each call that
 * uses them. MinimalPackage yields the named parts of a package. BuildZip writes those parts
 * through the ZIP writer into a file and returns its bytes, which WriteAll can put under a path a
 * test then opens. Python writes a script to a file and runs it with the given arguments, each one
 * shell-quoted.
 */
#include "reader_test_support.h"

#include <fstream>
#include <stdexcept>

#include "peer_corpus.h"
#include "private_home.h"
#include "real_readers.h"
#include "workbook/base/safe_file.h"
#include "workbook/zip/zip_writer.h"

namespace fs = std::filesystem;

namespace xlsxreadtest {
namespace {

// Wraps s in single quotes for the shell, closing and reopening the quotes around an escaped quote
// for each ' inside: ab'c becomes 'ab'\''c'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Serves both as the namespace of the r: prefix in workbook.xml and as the start of every
// relationship Type built here.
const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

fs::path TempPath(const std::string& name) {
  const fs::path dir = fs::path(testsupport::PrivateHome()) / "xlsx_reader";
  // Runs on each call, so a test needs no setup; it does nothing when the folder already exists.
  fs::create_directories(dir);
  return dir / name;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty vector rather than an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> BuildZip(const Parts& parts) {
  const fs::path path = TempPath("built.zip");
  {
    workbook::TSafeFile file(path.string());
    workbook::TZipWriter zip(file);
    for (const auto& [name, data] : parts) zip.AddEntry(name, data);
    zip.Finish();
    file.Commit();
  }
  return ReadAll(path);
}

Parts MinimalPackage(const std::vector<std::string>& sheetXml, const std::string& sharedStrings,
                     const std::string& styles) {
  std::string types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "</Types>";
  std::string sheets, rels;
  Parts parts;
  // Sheet i gets number i+1 in its name, sheet id, relationship id and part name: two texts give
  // Sheet1, rId1, sheet1.xml and Sheet2, rId2, sheet2.xml.
  for (size_t i = 0; i < sheetXml.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    sheets += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRelNs +
            "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    parts.push_back({"xl/worksheets/sheet" + n + ".xml", sheetXml[i]});
  }
  // An empty argument leaves out both the part and its relationship; the content types override no
  // part but the workbook.
  if (!sharedStrings.empty()) {
    rels += std::string("<Relationship Id=\"rSst\" Type=\"") + kRelNs +
            "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts.push_back({"xl/sharedStrings.xml", sharedStrings});
  }
  if (!styles.empty()) {
    rels += std::string("<Relationship Id=\"rSty\" Type=\"") + kRelNs +
            "/styles\" Target=\"styles.xml\"/>";
    parts.push_back({"xl/styles.xml", styles});
  }
  // The four fixed parts go before the sheets, so [Content_Types].xml is the first entry of an
  // archive built from the result.
  parts.insert(parts.begin(),
               {{"[Content_Types].xml", types},
                {"_rels/.rels",
                 std::string("<Relationships "
                             "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                             "relationships\"><Relationship Id=\"rId1\" Type=\"") +
                     kRelNs + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
                {"xl/workbook.xml",
                 std::string("<workbook "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:r=\"") +
                     kRelNs + "\"><sheets>" + sheets + "</sheets></workbook>"},
                {"xl/_rels/workbook.xml.rels",
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                 "relationships\">" +
                     rels + "</Relationships>"}});
  return parts;
}

std::string Python(const std::string& script, const std::vector<std::string>& args) {
  const fs::path file = TempPath("snippet.py");
  std::ofstream(file) << script;
  std::string command = "/usr/bin/python3 " + Quote(file.string());
  for (const std::string& a : args) command += " " + Quote(a);
  return testsupport::RunCommand(command);
}

fs::path Peer(const std::string& name) {
  return testsupport::PeerFile(name);
}

}  // namespace xlsxreadtest
