#pragma once
// Generated run-file corpora for the benchmarks. A corpus is written by tools/gen_runs.py
// into the build folder and reused until the generator or its arguments change.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace varn::bench {

namespace fs = std::filesystem;

struct CorpusFile {
  fs::path path;
  std::string bytes;
};

inline std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

inline std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Generates (once) a corpus named `name` with the generator's `args` and returns its root.
inline fs::path generated_corpus(const std::string& name, const std::string& args) {
  const fs::path root = fs::path(VARN_BENCH_CORPUS_DIR) / name;
  const fs::path generator = fs::path(VARN_SOURCE_ROOT) / "tools" / "gen_runs.py";
  // The stamp names the arguments and the generator's version: a changed generator or
  // changed arguments write the corpus again.
  const std::string wanted = args + "\n" + std::to_string(fs::file_size(generator)) + " " +
                             std::to_string(fs::last_write_time(generator).time_since_epoch().count());
  const fs::path stamp = root / ".complete";
  if (fs::exists(stamp) && read_bytes(stamp) == wanted) return root;
  fs::remove_all(root);
  const std::string cmd = "python3 " + shell_quote(generator.string()) + " --out " +
                          shell_quote(root.string()) + " " + args + " >&2";
  std::fprintf(stderr, "generating corpus %s\n", name.c_str());
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("corpus generation failed: " + cmd);
  std::ofstream(stamp, std::ios::binary) << wanted;
  return root;
}

inline std::vector<fs::path> run_files_under(const fs::path& root) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".run") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

inline std::vector<CorpusFile> load_corpus(const fs::path& root) {
  std::vector<CorpusFile> files;
  for (auto& path : run_files_under(root)) files.push_back({path, read_bytes(path)});
  return files;
}

inline std::uint64_t total_bytes(const std::vector<CorpusFile>& files) {
  std::uint64_t n = 0;
  for (const auto& f : files) n += f.bytes.size();
  return n;
}

}  // namespace varn::bench
