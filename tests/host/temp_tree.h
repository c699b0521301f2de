// A directory tree in a fresh temporary directory, removed again at the end of the test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempTree {
  public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "torlane-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        root_ = pattern;
    }
    ~TempTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    void Dir(const std::string& relative) const {
        std::filesystem::create_directories(Path(relative));
    }
    void File(const std::string& relative, const std::string& text = "", mode_t mode = 0644) const {
        std::ofstream(Path(relative)) << text;
        chmod(Path(relative).c_str(), mode);
    }
    void Link(const std::string& relative, const std::string& target) const {
        if (symlink(target.c_str(), Path(relative).c_str()) != 0) ADD_FAILURE() << "symlink";
    }
    void Fifo(const std::string& relative) const {
        if (mkfifo(Path(relative).c_str(), 0644) != 0) ADD_FAILURE() << "mkfifo";
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(Path(relative));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::string root_;
};
