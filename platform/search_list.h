// Search lists: directories joined by a separator, as in PATH (";" in DOS, ":" on the host).
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace platform {

// The entries of a list in order, empty ones kept ("a::b" has three; "" has one, empty). A view
// of the list's own text that copies nothing, so that the program's searches allocate nothing;
// the list must outlive it.
class SearchListEntries {
  public:
    class Iterator {
      public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;

        constexpr Iterator() = default;
        constexpr Iterator(std::string_view list, char separator)
            : separator_(separator), done_(false) {
            Take(list);
        }
        constexpr std::string_view operator*() const { return entry_; }
        constexpr Iterator& operator++() {
            if (last_)
                done_ = true;
            else
                Take(rest_);
            return *this;
        }
        constexpr Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        constexpr bool operator==(const Iterator& other) const {
            return done_ == other.done_ && (done_ || entry_.data() == other.entry_.data());
        }

      private:
        constexpr void Take(std::string_view list) {
            std::size_t end = list.find(separator_);
            entry_ = list.substr(0, end);
            last_ = end == std::string_view::npos;
            rest_ = last_ ? std::string_view() : list.substr(end + 1);
        }

        std::string_view entry_;
        std::string_view rest_;
        char separator_ = ';';
        bool last_ = true;
        bool done_ = true;  // past the last entry
    };

    constexpr SearchListEntries(std::string_view list, char separator)
        : list_(list), separator_(separator) {}
    constexpr Iterator begin() const { return {list_, separator_}; }
    constexpr Iterator end() const { return {}; }

  private:
    std::string_view list_;
    char separator_;
};

}  // namespace platform
