# The manifest's generated parts: the web build packed into the asset catalogue, the
# icons as compiled-in images, and the update feed settings. Included from the top level
# so the generating commands live in the same directory as varn_manifest.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VARN_BROTLI REQUIRED IMPORTED_TARGET libbrotlienc libbrotlidec)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

set(VARN_UPDATE_HOST "updates.example.invalid" CACHE STRING "Host name of the update feed")
set(VARN_UPDATE_PUBKEY "" CACHE STRING "Minisign public key (base64 of its two-line text) that verifies updates")

set(_manifest_dir ${CMAKE_CURRENT_SOURCE_DIR}/src/manifest)
set(_gen ${CMAKE_BINARY_DIR}/generated)
configure_file(${_manifest_dir}/build_config.hpp.in ${_gen}/manifest/build_config.hpp @ONLY)

add_executable(varn-pack ${CMAKE_CURRENT_SOURCE_DIR}/tools/varn_pack.cpp
  ${_manifest_dir}/pack.cpp ${_manifest_dir}/assets.cpp ${_manifest_dir}/siphash.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/core/utf8.cpp)
target_include_directories(varn-pack PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(varn-pack PRIVATE PkgConfig::VARN_BROTLI OpenSSL::Crypto)

# The real web build wins whenever ../dist exists; the placeholder only stands in.
# Both globs are re-checked at every build: a dist/ that appears or goes away, or a file
# added or removed, re-runs the configuration, which rewrites the file list below.
file(GLOB _dist_probe CONFIGURE_DEPENDS LIST_DIRECTORIES true ${VARN_ROOT}/dis[t])
if(IS_DIRECTORY ${VARN_ROOT}/dist)
  get_filename_component(VARN_WEB_DIR ${VARN_ROOT}/dist ABSOLUTE)
else()
  set(VARN_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/assets-placeholder)
endif()
file(GLOB_RECURSE _web_files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${VARN_WEB_DIR}/*)
string(REPLACE ";" "\n" _web_list "${VARN_WEB_DIR};${_web_files}")
file(CONFIGURE OUTPUT ${_gen}/manifest/web_files.txt CONTENT "${_web_list}\n")

add_custom_command(
  OUTPUT ${_gen}/manifest/embedded_assets.cpp
  COMMAND varn-pack assets ${VARN_WEB_DIR} ${_gen}/manifest/embedded_assets.cpp
  DEPENDS varn-pack ${_web_files} ${_gen}/manifest/web_files.txt
  COMMENT "Packing the web interface from ${VARN_WEB_DIR}"
  VERBATIM)
set(_icons ${CMAKE_CURRENT_SOURCE_DIR}/icons)
add_custom_command(
  OUTPUT ${_gen}/manifest/embedded_icons.cpp
  COMMAND varn-pack icons ${_icons}/icon.ico ${_icons}/tray.png ${_gen}/manifest/embedded_icons.cpp
  DEPENDS varn-pack ${_icons}/icon.ico ${_icons}/tray.png
  COMMENT "Packing the icons"
  VERBATIM)
# Long string literals are the point of these files.
set_source_files_properties(${_gen}/manifest/embedded_assets.cpp ${_gen}/manifest/embedded_icons.cpp
  PROPERTIES COMPILE_OPTIONS "-Wno-overlength-strings")

target_sources(varn_manifest PRIVATE ${_gen}/manifest/embedded_assets.cpp ${_gen}/manifest/embedded_icons.cpp)
target_include_directories(varn_manifest PRIVATE ${_gen})
target_link_libraries(varn_manifest PUBLIC PkgConfig::VARN_BROTLI OpenSSL::Crypto)
