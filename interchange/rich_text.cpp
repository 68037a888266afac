/*
 * Writes a font and text colour as PDF content operators, as CSS and as an XHTML body, and reads
 * the first two forms back. Writers multiply pixel sizes by the page's scale to get points, and
 * readers divide by it. The readers change the caller's font and colour in place, one recognised
 * entry at a time, so the caller must fill in starting values first.
 */
#include "interchange/rich_text.h"

#include "interchange/number_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace uao::interchange {
namespace {

std::string Num(double v) { return Decimal(v, 2); }

// The result is not escaped for XML; RichText escapes it before placing it in an attribute. With a
// scale of 0.5, a 24 pixel font is written as 12pt.
std::string Style(const FontStyle& font, COLORREF textColor, const PageSpace& space) {
  std::string s = "font:";
  if (font.italic) s += " italic";
  if (font.bold) s += " bold";
  s += " " + Num(font.sizePx * space.Scale()) + "pt '" + font.face + "'; color: " + HexColour(textColor);
  return s;
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    // The cast matters: isspace is undefined for negative char values, which UTF-8 bytes can be.
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has unspecified contents, so it is cleared before the next word.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Takes the number a word starts with. Infinities and NaN, which strtod accepts, are refused, and
// on failure the value is left alone.
bool ParseNumber(const std::string& word, double* value) {
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  if (end == word.c_str() || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

COLORREF FromUnit(double r, double g, double b) {
  // Values outside 0 to 1 are clamped, so no component spills into its neighbour; 0.5 becomes 128.
  const auto byte = [](double v) { return static_cast<COLORREF>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return byte(r) | (byte(g) << 8) | (byte(b) << 16);
}

}  // namespace

std::string DefaultAppearance(const FontStyle& font, COLORREF textColor, const PageSpace& space) {
  // A COLORREF keeps red in its lowest byte, hence the shifts 0, 8 and 16 for red, green and blue.
  const auto unit = [](COLORREF c, int shift) { return Num(((c >> shift) & 0xFF) / 255.0); };
  return "/Helv " + Num(font.sizePx * space.Scale()) + " Tf " + unit(textColor, 0) + " " + unit(textColor, 8) + " " +
         unit(textColor, 16) + " rg";
}

std::string DefaultStyle(const FontStyle& font, COLORREF textColor, const PageSpace& space) {
  return Style(font, textColor, space);
}

std::string RichText(std::string_view utf8, const FontStyle& font, COLORREF textColor, const PageSpace& space) {
  std::string body = "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" style=\"" +
                     Escaped(Style(font, textColor, space)) + "\">";
  size_t start = 0;
  while (true) {
    // Only CR LF ends a paragraph. "a\r\nb" gives two, a trailing break adds an empty one, and
    // empty text still gives one.
    size_t end = utf8.find("\r\n", start);
    body += "<p>" + Escaped(utf8.substr(start, end == std::string_view::npos ? end : end - start)) + "</p>";
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return body + "</body>";
}

void ReadDefaultAppearance(std::string_view da, const PageSpace& space, FontStyle* font, COLORREF* textColor) {
  const std::vector<std::string> words = Words(da);
  for (size_t i = 0; i < words.size(); ++i) {
    double a = 0, b = 0, c = 0, d = 0;
    // Operands stand before their operator, so each operator looks back over the words. In "/Helv
    // 12 Tf 0 0 1 rg" the size is the word before Tf, and rg takes 0, 0, 1, giving the COLORREF
    // 0xFF0000. A later operator overrides an earlier one.
    if (words[i] == "Tf" && i >= 1 && ParseNumber(words[i - 1], &a) && a > 0) font->sizePx = a / space.Scale();
    if (words[i] == "g" && i >= 1 && ParseNumber(words[i - 1], &a)) *textColor = FromUnit(a, a, a);
    if (words[i] == "rg" && i >= 3 && ParseNumber(words[i - 3], &a) && ParseNumber(words[i - 2], &b) &&
        ParseNumber(words[i - 1], &c)) {
      *textColor = FromUnit(a, b, c);
    }
    // CMYK is turned into RGB by simple complement: 1 0 0 0 gives red 0, green 1, blue 1.
    if (words[i] == "k" && i >= 4 && ParseNumber(words[i - 4], &a) && ParseNumber(words[i - 3], &b) &&
        ParseNumber(words[i - 2], &c) && ParseNumber(words[i - 1], &d)) {
      *textColor = FromUnit((1 - a) * (1 - d), (1 - b) * (1 - d), (1 - c) * (1 - d));
    }
  }
}

void ReadDefaultStyle(std::string_view ds, const PageSpace& space, FontStyle* font, COLORREF* textColor) {
  std::string text(ds);
  std::stringstream declarations(text);
  std::string declaration;
  while (std::getline(declarations, declaration, ';')) {
    const size_t colon = declaration.find(':');
    if (colon == std::string::npos) continue;
    std::string property = declaration.substr(0, colon);
    std::string value = declaration.substr(colon + 1);
    property.erase(0, property.find_first_not_of(" \t"));
    property.erase(property.find_last_not_of(" \t") + 1);
    if (property == "color") {
      const size_t hash = value.find('#');
      if (hash != std::string::npos && hash + 7 <= value.size()) {
        // CSS puts red first and COLORREF puts it lowest, so red and blue change places: #0000FF
        // becomes 0xFF0000.
        const unsigned long rgb = std::strtoul(value.substr(hash + 1, 6).c_str(), nullptr, 16);
        *textColor = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
      }
    } else if (property == "font") {
      const size_t quote = value.find_first_of("'\"");
      if (quote != std::string::npos) {
        const size_t close = value.find(value[quote], quote + 1);
        font->face = value.substr(quote + 1, close == std::string::npos ? std::string::npos : close - quote - 1);
        // The quoted face is cut off before the words are read, so a face with "bold" in its name
        // does not switch on bold.
        value = value.substr(0, quote);
      }
      for (const std::string& word : Words(value)) {
        double size = 0;
        if (word == "bold") font->bold = true;
        if (word == "italic") font->italic = true;
        if (word.size() > 2 && word.ends_with("pt") && ParseNumber(word.substr(0, word.size() - 2), &size) &&
            size > 0) {
          font->sizePx = size / space.Scale();
        }
      }
    } else if (property == "font-family") {
      value.erase(0, value.find_first_not_of(" \t'\""));
      value.erase(value.find_last_not_of(" \t'\"") + 1);
      font->face = value;
    }
  }
}

}  // namespace uao::interchange
