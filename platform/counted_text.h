// CountedText<N>: a text of at most N characters of the PC character set, held by value.
// Every operation cuts its argument to its own capacity on entry; nothing is ever rejected.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text_codec.h"

// What a literal refused at compile time calls: functions that are not constexpr (and never
// defined), so that the compiler's error names the fault, with no exception needed.
namespace literal_refusal {
void NonAsciiNeedsACpLiteral();
void CpLiteralIsNotUtf8();
void CpLiteralCharacterNotInCodePage437();
}  // namespace literal_refusal

template <std::size_t N>
class CountedText {
    static_assert(N <= 255, "a counted text has a length byte");

  public:
    constexpr CountedText() = default;
    // Bytes of code page 437.
    constexpr CountedText(std::string_view bytes) { Assign(bytes); }
    // A plain literal must be ASCII: texts with other characters are written as "..."_cp.
    template <std::size_t M>
    consteval CountedText(const char (&literal)[M]) {
        for (std::size_t i = 0; i + 1 < M; ++i)
            if (static_cast<unsigned char>(literal[i]) >= 0x80)
                literal_refusal::NonAsciiNeedsACpLiteral();
        Assign(std::string_view(literal, M - 1));
    }
    template <std::size_t M>
    constexpr CountedText(const CountedText<M>& other) {
        Assign(other.View());
    }

    static constexpr std::size_t Capacity() { return N; }
    constexpr std::size_t Length() const { return length_; }
    constexpr bool Empty() const { return length_ == 0; }
    constexpr std::string_view View() const {
        return {reinterpret_cast<const char*>(chars_.data()), length_};
    }
    // 0-based access; callers keep the index below Length().
    constexpr std::uint8_t operator[](std::size_t i) const { return chars_[i]; }
    constexpr std::uint8_t& operator[](std::size_t i) { return chars_[i]; }
    // 1-based access, as the program's algorithms count positions.
    constexpr std::uint8_t At(std::size_t pos) const { return chars_[pos - 1]; }
    constexpr std::uint8_t Last() const { return chars_[length_ - 1]; }

    constexpr void Assign(std::string_view bytes) {
        length_ = static_cast<std::uint8_t>(std::min(bytes.size(), N));
        for (std::size_t i = 0; i < length_; ++i) chars_[i] = static_cast<std::uint8_t>(bytes[i]);
    }
    constexpr void Clear() { length_ = 0; }
    // Appends what fits; the rest is cut off.
    constexpr CountedText& Append(std::string_view bytes) {
        for (char c : bytes) {
            if (length_ == N) break;
            chars_[length_++] = static_cast<std::uint8_t>(c);
        }
        return *this;
    }
    // Byte by byte, so that a text can be put together at compile time.
    template <std::size_t M>
    constexpr CountedText& Append(const CountedText<M>& other) {
        for (std::size_t i = 0; i < other.Length(); ++i) Append(other[i]);
        return *this;
    }
    constexpr CountedText& Append(std::uint8_t c) {
        if (length_ < N) chars_[length_++] = c;
        return *this;
    }
    constexpr void Truncate(std::size_t length) {
        if (length < length_) length_ = static_cast<std::uint8_t>(length);
    }
    // Inserts at the 1-based position pos (1..Length()+1), cutting what passes the capacity.
    constexpr void Insert(std::size_t pos, std::string_view bytes) {
        CountedText<N> tail(View().substr(pos - 1));
        Truncate(pos - 1);
        Append(bytes);
        Append(tail.View());
    }
    // Deletes count characters from the 1-based position pos; positions past the end are ignored.
    constexpr void Delete(std::size_t pos, std::size_t count = 1) {
        if (pos < 1 || pos > length_) return;
        std::size_t end = std::min<std::size_t>(length_, pos - 1 + count);
        CountedText<N> tail(View().substr(end));
        Truncate(pos - 1);
        Append(tail.View());
    }
    // 1-based position of the first occurrence of needle, 0 when it does not occur (or is empty).
    constexpr std::size_t Find(std::string_view needle) const {
        if (needle.empty()) return 0;
        std::size_t at = View().find(needle);
        return at == std::string_view::npos ? 0 : at + 1;
    }
    constexpr bool Contains(std::string_view needle) const { return Find(needle) != 0; }

    template <std::size_t M>
    constexpr bool operator==(const CountedText<M>& other) const {
        return View() == other.View();
    }
    constexpr bool operator==(std::string_view other) const { return View() == other; }

  private:
    std::uint8_t length_ = 0;
    std::array<std::uint8_t, N> chars_{};
};

// A compile-time text literal written in UTF-8 and held in code page 437: "Zurück"_cp.
namespace cp437_literal {

template <std::size_t Size>
struct Utf8Literal {
    char bytes[Size];
    consteval Utf8Literal(const char (&text)[Size]) { std::copy_n(text, Size, bytes); }
};

// The literal's characters, each a byte of code page 437; a literal that is not UTF-8 or holds
// a character the code page lacks does not compile.
template <std::size_t Size>
struct Cp437Bytes {
    std::array<char, Size> bytes{};
    std::size_t length = 0;
};

template <std::size_t Size>
consteval Cp437Bytes<Size> Decoded(const Utf8Literal<Size>& text) {
    Cp437Bytes<Size> out;
    std::string_view rest(text.bytes, Size - 1);
    while (!rest.empty()) {
        platform::Utf8Sequence sequence = platform::DecodeUtf8(rest);
        if (sequence.kind != platform::Utf8Sequence::Kind::kCharacter)
            literal_refusal::CpLiteralIsNotUtf8();
        auto byte = platform::Cp437FromUnicode(sequence.codePoint);
        if (!byte) literal_refusal::CpLiteralCharacterNotInCodePage437();
        out.bytes[out.length++] = static_cast<char>(*byte);
        rest.remove_prefix(sequence.length);
    }
    return out;
}

}  // namespace cp437_literal

template <cp437_literal::Utf8Literal Text>
consteval auto operator""_cp() {
    constexpr auto kDecoded = cp437_literal::Decoded(Text);
    CountedText<kDecoded.length == 0 ? 1 : kDecoded.length> text;
    text.Assign(std::string_view(kDecoded.bytes.data(), kDecoded.length));
    return text;
}
