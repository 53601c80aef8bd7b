#include "Features/TabBar/Settings/View/InlineMarkdown.h"

namespace tw {

namespace {

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "<br>"; break;
        default: out += c;
        }
    }
}

class Converter {
public:
    Converter(std::string_view text, std::string_view linkColor) : text_(text), linkColor_(linkColor) {}

    std::string run() {
        while (i_ < text_.size()) {
            if (!link() && !span("**", "b") && !span("*", "i") && !span("`", "code")) {
                if (text_[i_] == '\\' && i_ + 1 < text_.size() && isPunctuation(text_[i_ + 1])) ++i_;
                appendEscaped(out_, text_.substr(i_, 1));
                ++i_;
            }
        }
        return out_;
    }

private:
    static bool isPunctuation(char c) { return std::string_view("\\`*_[]()#+-.!").find(c) != std::string_view::npos; }

    bool link() {
        if (text_[i_] != '[') return false;
        const auto close = text_.find("](", i_ + 1);
        if (close == std::string_view::npos) return false;
        const auto end = text_.find(')', close + 2);
        if (end == std::string_view::npos) return false;
        const auto label = text_.substr(i_ + 1, close - i_ - 1);
        const auto url = text_.substr(close + 2, end - close - 2);
        if (label.find('\n') != std::string_view::npos || url.find_first_of(" \n\t") != std::string_view::npos)
            return false;
        out_ += "<a href=\"";
        appendEscaped(out_, url);
        out_ += "\" style=\"color:";
        appendEscaped(out_, linkColor_);
        out_ += "; text-decoration:none\">";
        out_ += Converter(label, linkColor_).run();
        out_ += "</a>";
        i_ = end + 1;
        return true;
    }

    bool span(std::string_view marker, std::string_view tag) {
        if (text_.substr(i_, marker.size()) != marker) return false;
        const auto start = i_ + marker.size();
        const auto close = text_.find(marker, start);
        if (close == std::string_view::npos || close == start) return false;
        out_ += "<" + std::string(tag) + ">";
        if (tag == "code") appendEscaped(out_, text_.substr(start, close - start));
        else out_ += Converter(text_.substr(start, close - start), linkColor_).run();
        out_ += "</" + std::string(tag) + ">";
        i_ = close + marker.size();
        return true;
    }

    std::string_view text_;
    std::string_view linkColor_;
    std::size_t i_ = 0;
    std::string out_;
};

} // namespace

std::string inlineMarkdownHTML(std::string_view markdown, std::string_view linkColor) {
    return Converter(markdown, linkColor).run();
}

} // namespace tw
