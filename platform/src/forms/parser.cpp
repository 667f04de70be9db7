// Recursive descent over the tokens of form text; builds the tree of
// vcl/formtext.h. The grammar is in docs/forms.md.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "forms/lexer.h"
#include "forms/problem.h"
#include "vcl/formtext.h"
#include "vcl/message.h"

namespace vcl {

namespace {

using forms::DescribeToken;
using forms::FormProblem;
using forms::Lexer;
using forms::Token;
using forms::TokenKind;

// Deeper nesting than any designer writes; it bounds the recursion on
// hostile text.
constexpr int kMaxDepth = 200;

bool IsObjectKeyword(const Token& token) {
  return token.IsWord("object") || token.IsWord("inherited") || token.IsWord("inline");
}

// How a message names an object of the text: as the component it makes.
std::string ObjectLabel(const TFormObject& object) {
  return ComponentForMessage(object.class_name, object.name);
}

// What the text lacks when it ends inside a construct begun at `begun`.
std::string Unclosed(const std::string& what, TFormPos begun, std::string_view closing) {
  return "the " + what + " begun at line " + std::to_string(begun.line) + " has no " +
         QuoteForMessage(closing) + " before the end of the text";
}

std::string Line(TFormPos pos) { return std::to_string(pos.line); }

// A keyword or symbol of the notation as a message shows it.
std::string Quoted(std::string_view text) { return QuoteForMessage(text); }

class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text) { Advance(); }

  TFormObject ParseRoot() {
    if (!IsObjectKeyword(token_))
      Expected(Quoted("object") + ", " + Quoted("inherited") + " or " + Quoted("inline"));
    TFormObject root = ParseObject();
    if (token_.kind != TokenKind::End)
      throw FormProblem(token_.pos, "expected the end of the text after the root object's " +
                                        Quoted("end") + ", found " + DescribeToken(token_));
    return root;
  }

  TFormValue ParseSingleValue() {
    TFormValue value = ParseValue();
    if (token_.kind != TokenKind::End)
      throw FormProblem(token_.pos, "expected the end of the text after the value, found " +
                                        DescribeToken(token_));
    return value;
  }

 private:
  // Keeps the recursion bounded; one per nested object or value.
  class DepthGuard {
   public:
    DepthGuard(Parser& parser, TFormPos pos) : parser_(parser) {
      if (++parser_.depth_ > kMaxDepth)
        throw FormProblem(pos, "it nests deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    ~DepthGuard() { --parser_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    Parser& parser_;
  };

  void Advance() {
    last_end_ = token_.end;
    token_ = lexer_.Next();
  }

  [[noreturn]] void Expected(const std::string& what) const {
    throw FormProblem(token_.pos, "expected " + what + ", found " + DescribeToken(token_));
  }

  // `context()` and `what()` below word the message and are called only when
  // the text is wrong, so that reading good text builds no messages.
  template <class Context>
  void ExpectSymbol(char symbol, Context&& context) {
    if (!token_.Is(symbol)) Expected(Quoted(std::string(1, symbol)) + context());
    Advance();
  }

  // A plain name (no dots) for an object or class.
  template <class What>
  std::string ExpectName(What&& what) {
    if (token_.kind != TokenKind::Identifier) Expected(what());
    if (token_.text.find('.') != std::string::npos)
      throw FormProblem(token_.pos,
                        "expected " + what() + " without dots, found " + Quoted(token_.text));
    std::string name = std::move(token_.text);
    Advance();
    return name;
  }

  std::int64_t ParseOrderIndex() {
    Advance();  // '['
    if (token_.kind != TokenKind::Integer) Expected("an order index (an integer)");
    std::int64_t index = token_.integer;
    Advance();
    ExpectSymbol(']', [] { return std::string(" after the order index"); });
    return index;
  }

  TFormObject ParseObject() {
    DepthGuard depth(*this, token_.pos);
    TFormObject object;
    object.pos = token_.pos;
    object.kind = token_.IsWord("object")      ? TFormObjectKind::Object
                  : token_.IsWord("inherited") ? TFormObjectKind::Inherited
                                               : TFormObjectKind::Inline;
    Advance();
    object.name_pos = token_.pos;
    object.class_pos = token_.pos;
    std::string first = ExpectName([] { return std::string("an object name or class name"); });
    if (token_.Is(':')) {
      Advance();
      object.name = std::move(first);
      object.class_pos = token_.pos;
      object.class_name = ExpectName([] { return "a class name after " + Quoted(":"); });
    } else {
      object.class_name = std::move(first);
    }
    if (token_.Is('[')) object.index = ParseOrderIndex();
    ParseObjectBody(object);
    return object;
  }

  // The properties and children of an object are gathered in lists kept
  // per nesting level and reused from one object to the next, then moved
  // into the object's own lists at their final size: one allocation each,
  // instead of one for every time a list grows.
  struct Gathered {
    std::vector<TFormProperty> properties;
    std::vector<TFormObject> children;
  };

  void ParseObjectBody(TFormObject& object) {
    if (gathered_.size() <= nesting_) gathered_.emplace_back();
    Gathered& gathered = gathered_[nesting_];
    ++nesting_;
    ParseObjectLines(object, gathered);
    --nesting_;
    object.properties.reserve(gathered.properties.size());
    std::move(gathered.properties.begin(), gathered.properties.end(),
              std::back_inserter(object.properties));
    gathered.properties.clear();
    object.children.reserve(gathered.children.size());
    std::move(gathered.children.begin(), gathered.children.end(),
              std::back_inserter(object.children));
    gathered.children.clear();
  }

  void ParseObjectLines(TFormObject& object, Gathered& gathered) {
    for (;;) {
      if (token_.kind == TokenKind::End)
        throw FormProblem(token_.pos, "the object " + ObjectLabel(object) + " begun at line " +
                                          Line(object.pos) + " has no " + Quoted("end") +
                                          " before the end of the text");
      if (token_.kind != TokenKind::Identifier)
        Expected("a property, a nested object or " + Quoted("end"));
      // A keyword followed by '=' is a property that happens to have its name.
      bool assignment = lexer_.NextIsEquals();
      if (token_.IsWord("end") && !assignment) {
        Advance();
        return;
      }
      if (IsObjectKeyword(token_) && !assignment) {
        gathered.children.push_back(ParseObject());
        continue;
      }
      if (!gathered.children.empty())
        throw FormProblem(token_.pos, "the property " + token_.text +
                                          " follows a nested object; write the properties "
                                          "before the nested objects");
      gathered.properties.push_back(ParseProperty());
    }
  }

  TFormProperty ParseProperty() {
    TFormProperty property;
    property.pos = token_.pos;
    property.begin = static_cast<std::uint32_t>(token_.offset);
    property.name = std::move(token_.text);
    Advance();
    ExpectSymbol('=', [&] { return " after the property name " + property.name; });
    property.after_equals = static_cast<std::uint32_t>(last_end_);
    property.value = ParseValue();
    return property;
  }

  // A value and where it lies in the text.
  TFormValue ParseValue() {
    const std::size_t begin = token_.offset;
    TFormValue value = ParseBareValue();
    value.begin = static_cast<std::uint32_t>(begin);
    value.end = static_cast<std::uint32_t>(last_end_);
    return value;
  }

  TFormValue ParseBareValue() {
    DepthGuard depth(*this, token_.pos);
    TFormValue value;
    value.pos = token_.pos;
    switch (token_.kind) {
      case TokenKind::Integer:
        value.kind = TFormValueKind::Integer;
        value.integer = token_.integer;
        Advance();
        return value;
      case TokenKind::Float:
        value.kind = TFormValueKind::Float;
        value.real = token_.real;
        Advance();
        return value;
      case TokenKind::String:
        value.kind = TFormValueKind::String;
        value.text = ParseStringJoin();
        return value;
      case TokenKind::Identifier:
        value.kind = TFormValueKind::Identifier;
        value.text = std::move(token_.text);
        Advance();
        return value;
      case TokenKind::Symbol:
        if (token_.Is('[')) return ParseSet(value);
        if (token_.Is('(')) return ParseList(value);
        if (token_.Is('<')) return ParseCollection(value);
        if (token_.Is('{')) {
          // The lexer stands right after '{': binary data is read raw.
          value.kind = TFormValueKind::Binary;
          value.text = lexer_.ReadBinary();
          token_.end = lexer_.Offset();  // the value ends with the `}`
          Advance();
          return value;
        }
        break;
      case TokenKind::End:
        break;
    }
    Expected("a value");
  }

  std::string ParseStringJoin() {
    std::string text = std::move(token_.text);
    Advance();
    while (token_.Is('+')) {
      Advance();
      if (token_.kind != TokenKind::String) Expected("a string after " + Quoted("+"));
      text += token_.text;
      Advance();
    }
    return text;
  }

  TFormValue ParseSet(TFormValue& value) {
    value.kind = TFormValueKind::Set;
    Advance();  // '['
    if (token_.Is(']')) {
      Advance();
      return value;
    }
    for (;;) {
      if (token_.kind == TokenKind::End)
        throw FormProblem(token_.pos, Unclosed("set", value.pos, "]"));
      if (token_.kind != TokenKind::Identifier && token_.kind != TokenKind::Integer)
        Expected("a set element (a name)");
      TFormValue element;
      element.pos = token_.pos;
      element.kind =
          token_.kind == TokenKind::Integer ? TFormValueKind::Integer : TFormValueKind::Identifier;
      element.text = token_.kind == TokenKind::Identifier ? token_.text : "";
      element.integer = token_.integer;
      value.elements.push_back(std::move(element));
      Advance();
      if (token_.Is(']')) {
        Advance();
        return value;
      }
      if (token_.kind == TokenKind::End)
        throw FormProblem(token_.pos, Unclosed("set", value.pos, "]"));
      ExpectSymbol(',', [] { return " or " + Quoted("]") + " in the set"; });
    }
  }

  TFormValue ParseList(TFormValue& value) {
    value.kind = TFormValueKind::List;
    Advance();  // '('
    while (!token_.Is(')')) {
      if (token_.kind == TokenKind::End)
        throw FormProblem(token_.pos, Unclosed("list", value.pos, ")"));
      if (token_.kind == TokenKind::Symbol && !token_.Is('[') && !token_.Is('(') &&
          !token_.Is('<') && !token_.Is('{'))
        Expected("a value or " + Quoted(")") + " in the list");
      value.elements.push_back(ParseValue());
    }
    Advance();
    return value;
  }

  TFormValue ParseCollection(TFormValue& value) {
    value.kind = TFormValueKind::Collection;
    Advance();  // '<'
    while (!token_.Is('>')) {
      if (token_.kind == TokenKind::End)
        throw FormProblem(token_.pos, Unclosed("collection", value.pos, ">"));
      value.items.push_back(ParseItem());
    }
    Advance();
    return value;
  }

  TFormItem ParseItem() {
    TFormItem item;
    item.pos = token_.pos;
    // The order index may stand before `item` (as written) or after it.
    if (token_.Is('[')) item.index = ParseOrderIndex();
    if (!token_.IsWord("item"))
      Expected(Quoted("item") + " or " + Quoted(">") + " in the collection");
    Advance();
    if (!item.index && token_.Is('[')) item.index = ParseOrderIndex();
    for (;;) {
      if (token_.kind == TokenKind::End)
        throw FormProblem(token_.pos, Unclosed("collection item", item.pos, "end"));
      if (token_.kind != TokenKind::Identifier)
        Expected("a property or " + Quoted("end") + " of the collection item");
      if (token_.IsWord("end") && !lexer_.NextIsEquals()) {
        Advance();
        return item;
      }
      item.properties.push_back(ParseProperty());
    }
  }

  Lexer lexer_;
  Token token_;
  std::size_t last_end_ = 0;  // where the token before token_ ends
  int depth_ = 0;
  std::size_t nesting_ = 0;  // objects open
  // One per nesting level reached; a deque, so that an open level's lists
  // stay where they are while deeper levels are added.
  std::deque<Gathered> gathered_;
};

}  // namespace

TFormObject ParseFormText(std::string_view text, const std::string& source_name) {
  if (text.size() > 0xFFFFFFFFu)
    forms::RaiseReadError(
        source_name, {1, 1},
        "Cannot read the form: the text is 4 GiB or more; a form file holds less");
  try {
    return Parser(text).ParseRoot();
  } catch (const FormProblem& problem) {
    forms::RaiseReadError(source_name, problem.Pos(), "Cannot read the form: " + problem.Why());
  }
}

TFormValue ParseFormValue(std::string_view text, const std::string& source_name) {
  try {
    return Parser(text).ParseSingleValue();
  } catch (const FormProblem& problem) {
    forms::RaiseReadError(source_name, problem.Pos(), "Cannot read the value: " + problem.Why());
  }
}

namespace forms {

TFormValue ParseValueText(std::string_view text) { return Parser(text).ParseSingleValue(); }

}  // namespace forms

}  // namespace vcl
