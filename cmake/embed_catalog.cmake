# Writes a C++ file that holds a compiled catalog (.mo) as bytes, at build time:
# cmake -DINPUT=ru.mo -DOUTPUT=catalog_ru.cpp -DLANGUAGE=Russian -P embed_catalog.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUTPUT}.new"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include \"texts/catalog.h\"\n\n"
  "namespace duduziv::texts {\n\n"
  "namespace {\nconst char catalog[] = {${bytes}0};\n}  // namespace\n\n"
  "std::string_view embedded_catalog(Language language) {\n"
  "    if (language == Language::${LANGUAGE}) return std::string_view(catalog, ${size});\n"
  "    return {};\n}\n\n"
  "}  // namespace duduziv::texts\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
