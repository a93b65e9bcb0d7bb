// Build tool: packs the web build into the executable's asset catalogue, and the icons
// into the compiled-in images.
//   varn-pack assets <web build folder> <output.cpp>
//   varn-pack icons <icon.ico> <menu icon.png> <output.cpp>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "manifest/pack.hpp"

namespace {

int fail(const std::string& message) {
  std::cerr << "varn-pack: " << message << '\n';
  return 1;
}

bool read_all(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return static_cast<bool>(in) || in.eof();
}

// Writes through a temporary file so an interrupted build never leaves half a source.
int write_output(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return fail("cannot write " + temp);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace varn::manifest;
  const std::string mode = argc > 1 ? argv[1] : "";
  std::ostringstream source;
  if (mode == "assets" && argc == 4) {
    auto packed = PackedAssets::from_folder(argv[2]);
    if (!packed) return fail(packed.error());
    write_catalogue_source((*packed)->catalogue(), source);
    return write_output(argv[3], source.str());
  }
  if (mode == "icons" && argc == 5) {
    std::string ico, png;
    if (!read_all(argv[2], ico)) return fail(std::string("cannot read ") + argv[2]);
    if (!read_all(argv[3], png)) return fail(std::string("cannot read ") + argv[3]);
    auto rgba = ico_first_image_rgba(ico, 32);  // the default window icon is 32 x 32
    if (!rgba) return fail(rgba.error());
    write_icons_source(*rgba, png, source);
    return write_output(argv[4], source.str());
  }
  return fail("usage: varn-pack assets <folder> <out.cpp> | icons <icon.ico> <menu.png> <out.cpp>");
}
