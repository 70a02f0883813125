# tarvik_picture_fixtures(TARGET FOLDER)
#   Compiles the picture files of FOLDER (not its .sh scripts) into the test
#   program, behind PictureFixture (tests/gui/images/picture_fixtures.h), so
#   that the windows tree needs no file paths.
function(tarvik_picture_fixtures target folder)
  file(GLOB picture_fixtures CONFIGURE_DEPENDS ${folder}/*.*)
  list(FILTER picture_fixtures EXCLUDE REGEX "\\.sh$")
  set(fixture_source ${CMAKE_CURRENT_BINARY_DIR}/picture_fixtures_data.cpp)
  set(fixture_text "#include \"tests/gui/images/picture_fixtures.h\"\n\nnamespace {\n")
  set(fixture_table "")
  set(index 0)
  foreach(fixture IN LISTS picture_fixtures)
    get_filename_component(name ${fixture} NAME)
    file(READ ${fixture} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND fixture_text "const unsigned char kFixture${index}[] = {${bytes}};\n")
    string(APPEND fixture_table "    {\"${name}\", kFixture${index}, sizeof kFixture${index}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND fixture_text "struct Entry { const char* name; const unsigned char* bytes; std::size_t size; };\n"
    "const Entry kFixtures[] = {\n${fixture_table}};\n}  // namespace\n\n"
    "std::vector<std::uint8_t> PictureFixture(std::string_view name) {\n"
    "  for (const Entry& e : kFixtures)\n"
    "    if (name == e.name) return std::vector<std::uint8_t>(e.bytes, e.bytes + e.size);\n"
    "  return {};\n}\n")
  file(CONFIGURE OUTPUT ${fixture_source} CONTENT "${fixture_text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${picture_fixtures})
  target_sources(${target} PRIVATE ${fixture_source})
endfunction()
