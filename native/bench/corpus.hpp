#pragma once
// Generated run-file corpora for the benchmarks. A corpus is written once by
// tools/gen_runs.py into the build folder and reused; VARN_BENCH_CORPUS names a folder of
// .run files to use instead.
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

// Generates (once) a corpus named `name` with the generator's `args` and returns its root.
inline fs::path generated_corpus(const std::string& name, const std::string& args) {
  if (const char* given = std::getenv("VARN_BENCH_CORPUS"); given && *given) return given;
  fs::path root = fs::path(VARN_BENCH_CORPUS_DIR) / name;
  fs::path stamp = root / ".complete";
  if (fs::exists(stamp)) return root;
  fs::remove_all(root);
  std::string cmd = "python3 " + shell_quote(std::string(VARN_SOURCE_ROOT) + "/tools/gen_runs.py") +
                    " --out " + shell_quote(root.string()) + " " + args + " >&2";
  std::fprintf(stderr, "generating corpus %s\n", name.c_str());
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("corpus generation failed: " + cmd);
  std::ofstream(stamp) << args;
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

inline std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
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
