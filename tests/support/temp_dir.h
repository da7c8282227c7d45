// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace duduziv::test {

using Bytes = std::string;  // raw file content

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A path inside the folder, as the program takes paths (UTF-8).
    std::string file(std::string_view name) const;
    // Writes a file inside the folder and returns its path.
    std::string write(std::string_view name, std::string_view content) const;

  private:
    std::filesystem::path path_;
};

Bytes read_file(const std::string& path);
void write_file(const std::string& path, std::string_view content);

// The names of the entries of a folder (UTF-8), sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);
std::vector<std::string> names_in(const TempDir& dir);

// The path of a real saved game, or empty when the samples are not there.
std::string sample_path(std::string_view name);
// The names of the real saved games.
std::vector<std::string> sample_names();

}  // namespace duduziv::test
