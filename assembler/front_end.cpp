// Text front end of the Tisk assembler: two passes over the source. The first places every
// statement (labels, `.org`, sizes of instructions and data), the second evaluates operands,
// encodes and lists. Instruction sizes follow from the mnemonic and the operand shapes alone, so
// labels may be used before they are defined.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "assembler/tisk_asm.h"

namespace tisk_asm {

// AssemblyError builds its what() text from these lines, one per diagnostic.
std::string Diagnostic::text() const { return "line " + std::to_string(line) + ": " + message; }

namespace {

// Ends every diagnostic with a newline, the last one too; an empty list gives an empty string.
std::string joinDiagnostics(const std::vector<Diagnostic>& diagnostics) {
  std::string text;
  for (const Diagnostic& d : diagnostics) text += d.text() + "\n";
  return text;
}

}  // namespace

// The base class is initialised before the member, so the text is built while the parameter still
// holds the diagnostics and only then is it moved from.
AssemblyError::AssemblyError(std::vector<Diagnostic> diagnostics)
    : std::runtime_error(joinDiagnostics(diagnostics)), diagnostics_(std::move(diagnostics)) {}

// Throws std::out_of_range for an unknown name. The lookup is case-sensitive, as label names are.
int64_t Program::label(const std::string& name) const {
  auto it = labels.find(name);
  if (it == labels.end()) throw std::out_of_range("no label " + name);
  return it->second;
}

// Counts words, not statements: emit() sets one flag per word address, and gap words keep 0.
std::size_t Program::markedCount() const {
  return static_cast<std::size_t>(std::count(marked.begin(), marked.end(), 1));
}

// Low byte first, so the word 0x1234 becomes 0x34, 0x12. Gaps between used addresses are included
// with their fill value.
std::vector<uint8_t> Program::bytes() const {
  std::vector<uint8_t> out;
  out.reserve(words.size() * 2);
  for (uint16_t w : words) {
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(w >> 8));
  }
  return out;
}

namespace {

constexpr int64_t kWordLimit = 0x10000;  // word addresses 0-0xFFFF

// An error in the statement being processed; the driver adds the line.
struct LineError {
  // This type doesn't derive from std::exception, so only a handler for LineError itself (or a
  // catch-all) sees it. Both passes have one around each statement.
  std::string message;
};

[[noreturn]] void fail(std::string message) { throw LineError{std::move(message)}; }

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative char values
  // other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Input made only of blanks gives an empty string: the first loop moves b up to e, and the second
// then stops at once.
std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Used for label, constant and build names. It says nothing about reserved words; defineName()
// checks those.
bool isIdentifier(std::string_view s) {
  if (s.empty() || !identStart(s[0])) return false;
  return std::all_of(s.begin(), s.end(), identChar);
}

// "r0".."r31" (any case): the register number, else -1.
int registerNumber(std::string_view s) {
  // Two or three characters at most, so n can't grow beyond 99 below.
  if (s.size() < 2 || s.size() > 3 || (s[0] != 'r' && s[0] != 'R')) return -1;
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    n = n * 10 + (s[i] - '0');
  }
  // r0 is valid but r05 is not a register. Like r32, it is then free to be an ordinary symbol.
  if (s.size() == 3 && s[1] == '0') return -1;  // no leading zeros
  return n <= 31 ? n : -1;
}

// ---------------------------------------------------------------------------------------------
// Expressions

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

// Which fields count depends on kind: Number uses value, Symbol uses name, Call uses name and a,
// Unary uses op and a, Binary uses op, a and b. Here needs none of them.
struct Expr {
  enum Kind { Number, Symbol, Here, Unary, Binary, Call } kind = Number;
  int64_t value = 0;
  std::string name;  // symbol or function
  char op = 0;       // unary: - ~ ; binary: | ^ & < (shift left) > (shift right) + - * / %
  ExprPtr a, b;
};

// Returns a mutable node for the parser to fill in. Once it is handed on as an ExprPtr it is
// const, so subtrees can be shared freely.
std::shared_ptr<Expr> node(Expr::Kind kind) {
  auto e = std::make_shared<Expr>();
  e->kind = kind;
  return e;
}

// Resolves a symbol to its value; answers nullopt when it is unknown (yet).
using Resolver = std::function<std::optional<int64_t>(const std::string&)>;

// Recursive descent with one method per precedence level, from '|' (loosest) through '^', '&',
// shifts, sums and products to the unary operators. The parser only views the text, but the nodes
// copy their names, so the tree may outlive the source string.
class ExprParser {
 public:
  explicit ExprParser(std::string_view text) : s_(text) {}

  ExprPtr parseAll() {
    ExprPtr e = parseOr();
    skip();
    // Anything left over is an error, so "1 2" doesn't quietly become 1.
    if (pos_ != s_.size()) fail("unexpected '" + std::string(s_.substr(pos_)) + "' in expression");
    return e;
  }

 private:
  void skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Skips blanks first, then consumes tok only on a full match. After a failed match just the
  // blanks are gone, so the caller can go on to try another token.
  bool eat(std::string_view tok) {
    skip();
    if (s_.substr(pos_, tok.size()) == tok) {
      pos_ += tok.size();
      return true;
    }
    return false;
  }
  static ExprPtr binary(char op, ExprPtr a, ExprPtr b) {
    auto e = node(Expr::Binary);
    e->op = op;
    e->a = std::move(a);
    e->b = std::move(b);
    return e;
  }
  // The tree grows to the left in this and the other binary levels: the expression so far becomes
  // operand a of the next node. That makes 10-4-3 equal (10-4)-3 = 3.
  ExprPtr parseOr() {
    ExprPtr e = parseXor();
    while (eat("|")) e = binary('|', e, parseXor());
    return e;
  }
  ExprPtr parseXor() {
    ExprPtr e = parseAnd();
    while (eat("^")) e = binary('^', e, parseAnd());
    return e;
  }
  ExprPtr parseAnd() {
    ExprPtr e = parseShift();
    while (eat("&")) e = binary('&', e, parseShift());
    return e;
  }
  ExprPtr parseShift() {
    ExprPtr e = parseAdd();
    for (;;) {
      // The tree stores a single character per operator, so "<<" is kept as '<' and ">>" as '>'.
      if (eat("<<")) e = binary('<', e, parseAdd());
      else if (eat(">>")) e = binary('>', e, parseAdd());
      else return e;
    }
  }
  ExprPtr parseAdd() {
    ExprPtr e = parseMul();
    for (;;) {
      if (eat("+")) e = binary('+', e, parseMul());
      else if (eat("-")) e = binary('-', e, parseMul());
      else return e;
    }
  }
  ExprPtr parseMul() {
    ExprPtr e = parseUnary();
    for (;;) {
      if (eat("*")) e = binary('*', e, parseUnary());
      else if (eat("/")) e = binary('/', e, parseUnary());
      else if (eat("%")) e = binary('%', e, parseUnary());
      else return e;
    }
  }
  ExprPtr parseUnary() {
    for (char op : {'-', '~'}) {
      if (eat(std::string_view(&op, 1))) {
        auto e = node(Expr::Unary);
        e->op = op;
        // Recursing here lets prefixes stack: -~0 is -(~0) = 1. The operand ends before any binary
        // operator, so -2*3 is (-2)*3.
        e->a = parseUnary();
        return e;
      }
    }
    // Unary plus leaves no node behind.
    if (eat("+")) return parseUnary();
    return parsePrimary();
  }
  ExprPtr parsePrimary() {
    skip();
    if (pos_ >= s_.size()) fail("missing operand in expression");
    char c = s_[pos_];
    if (c == '(') {
      ++pos_;
      // Parentheses restart at the loosest level, so any expression may stand inside.
      ExprPtr e = parseOr();
      if (!eat(")")) fail("missing ')' in expression");
      return e;
    }
    if (c == '$') {
      ++pos_;
      return node(Expr::Here);
    }
    if (c == '\'') return parseChar();
    if (std::isdigit(static_cast<unsigned char>(c))) return parseNumber();
    if (identStart(c)) {
      std::size_t b = pos_;
      while (pos_ < s_.size() && identChar(s_[pos_])) ++pos_;
      std::string name(s_.substr(b, pos_ - b));
      // eat() skips blanks, so "lo (x)" is a call too. An identifier followed by '(' must be lo or
      // hi, in any case.
      if (eat("(")) {
        std::string fn = lower(name);
        if (fn != "lo" && fn != "hi") fail("unknown function '" + name + "'");
        auto e = node(Expr::Call);
        e->name = fn;
        e->a = parseOr();
        if (!eat(")")) fail("missing ')' after " + name + "(");
        return e;
      }
      // Without this check a register name inside an expression would be reported later as an
      // undefined symbol, or pass unnoticed as a value.
      if (registerNumber(name) >= 0) fail("register " + name + " where a value is expected");
      auto e = node(Expr::Symbol);
      e->name = name;
      return e;
    }
    fail("unexpected '" + std::string(1, c) + "' in expression");
  }
  // Takes the whole run of letters, digits and underscores before judging it, so "12ab" is one bad
  // number and not 12 followed by a name.
  ExprPtr parseNumber() {
    std::size_t b = pos_;
    while (pos_ < s_.size() && identChar(s_[pos_])) ++pos_;
    std::string tok = lower(s_.substr(b, pos_ - b));
    int base = 10;
    std::string digits = tok;
    // The length test requires a digit after the prefix. A bare "0x" stays decimal and fails on
    // the 'x'.
    if (tok.size() > 2 && tok[0] == '0' && tok[1] == 'x') base = 16, digits = tok.substr(2);
    else if (tok.size() > 2 && tok[0] == '0' && tok[1] == 'b') base = 2, digits = tok.substr(2);
    uint64_t v = 0;
    for (char d : digits) {
      // The 99 stands above each supported base, so a character that is no digit fails the same
      // test as a digit too large for the base.
      int n = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
              : (d >= 'a' && d <= 'f')                    ? d - 'a' + 10
                                                          : 99;
      if (n >= base) fail("bad number '" + tok + "'");
      v = v * base + n;
      // Tested after each digit, so v is at most 2^40 before the next multiplication and the
      // 64-bit accumulator can't wrap.
      if (v > (uint64_t{1} << 40)) fail("number '" + tok + "' too large");
    }
    auto e = node(Expr::Number);
    e->value = static_cast<int64_t>(v);
    return e;
  }
  ExprPtr parseChar() {
    ++pos_;  // opening quote
    if (pos_ >= s_.size()) fail("unterminated character");
    char c = s_[pos_++];
    if (c == '\\') {
      if (pos_ >= s_.size()) fail("unterminated character");
      char x = s_[pos_++];
      // Only these escapes exist; any other letter after the backslash is an error.
      switch (x) {
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case '0': c = '\0'; break;
        case '\\': case '\'': c = x; break;
        default: fail(std::string("unknown escape \\") + x);
      }
    }
    if (pos_ >= s_.size() || s_[pos_] != '\'') fail("unterminated character");
    ++pos_;
    auto e = node(Expr::Number);
    // Going through unsigned char keeps the value in 0-255, even where char is signed.
    e->value = static_cast<unsigned char>(c);
    return e;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

// Checks for blank text first, so an absent operand gets its own message. The text has to live
// only for the duration of the call.
ExprPtr parseExpr(std::string_view text) {
  if (trim(text).empty()) fail("missing operand");
  return ExprParser(text).parseAll();
}

// Walks the tree depth first. The parser has already checked the syntax, so what can fail here is
// an undefined symbol, a shift count or a zero divisor, besides errors raised by the resolver
// itself.
int64_t evaluate(const Expr& e, const Resolver& resolve, int64_t here) {
  switch (e.kind) {
    case Expr::Number:
      return e.value;
    case Expr::Here:
      return here;
    case Expr::Symbol: {
      std::optional<int64_t> v = resolve(e.name);
      if (!v) fail("undefined symbol '" + e.name + "'");
      return *v;
    }
    case Expr::Call: {
      int64_t v = evaluate(*e.a, resolve, here);
      // Picks byte 0 or byte 1 of the value: lo(0x1234) is 0x34 and hi(0x1234) is 0x12. Higher
      // bits are dropped.
      return e.name == "lo" ? (v & 0xFF) : ((v >> 8) & 0xFF);
    }
    case Expr::Unary: {
      int64_t v = evaluate(*e.a, resolve, here);
      return e.op == '-' ? -v : ~v;
    }
    case Expr::Binary: {
      int64_t a = evaluate(*e.a, resolve, here);
      int64_t b = evaluate(*e.b, resolve, here);
      switch (e.op) {
        case '|': return a | b;
        case '^': return a ^ b;
        case '&': return a & b;
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        case '<':
        case '>':
          // A count of 62 is the largest for which int64_t{1} << b stays positive, as the
          // multiplication below needs.
          if (b < 0 || b > 62) fail("shift count " + std::to_string(b) + " out of range 0-62");
          // Left shift is done by multiplying, so a negative a gives the expected result: -3 << 2
          // is -3 * 4 = -12.
          return e.op == '<' ? a * (int64_t{1} << b) : a >> b;
        case '/':
        case '%':
          if (b == 0) fail("division by zero");
          // Integer division truncates toward zero and % takes the sign of the dividend: -7 / 2 is
          // -3 and -7 % 2 is -1.
          return e.op == '/' ? a / b : a % b;
      }
    }
  }
  // Reached only for a kind or operator that the switches don't know; it keeps control from
  // running off the end of the function.
  fail("bad expression");
}

// ---------------------------------------------------------------------------------------------
// Operands

enum class Pointer : uint8_t { X, Y, Z };
// The first four values index the columns of the tables in memoryOp(), and Pointer indexes the
// rows, so neither order may change alone. Direct has no column and must stay last.
enum class Mode : uint8_t { Plain, Inc, Dec, Disp, Direct };

// The result of parsing one operand, still without values. For Reg, reg is the register (the lower
// one of a pair). For Mem, mode tells whether ptr, expr or both apply.
struct Operand {
  enum Kind { Reg, Mem, Value } kind = Value;
  int reg = 0;
  bool pairSyntax = false;  // written as rN+1:rN
  Pointer ptr = Pointer::X;
  Mode mode = Mode::Plain;
  ExprPtr expr;             // value, displacement or direct address
  std::string text;
};

// The shapes are tried from most to least specific: register, register pair, bracketed memory
// operand, and finally a plain expression. Only the shape is settled here; symbols stay unresolved
// until evaluation.
Operand parseOperand(const std::string& raw) {
  Operand o;
  o.text = trim(raw);
  const std::string& t = o.text;
  if (t.empty()) fail("missing operand");
  if (int r = registerNumber(t); r >= 0) {
    o.kind = Operand::Reg;
    o.reg = r;
    return o;
  }
  if (auto colon = t.find(':'); colon != std::string::npos) {
    int hi = registerNumber(trim(t.substr(0, colon)));
    int lo = registerNumber(trim(t.substr(colon + 1)));
    if (hi < 0 || lo < 0) fail("bad register pair '" + t + "'");
    // The high register comes first, as in r25:r24. Only the low number, 24, is stored.
    if (hi != lo + 1) fail("register pair '" + t + "' must name rN+1:rN");
    if (lo % 2 != 0) fail("register pair '" + t + "' must start at an even register");
    o.kind = Operand::Reg;
    o.reg = lo;
    o.pairSyntax = true;
    return o;
  }
  if (t.front() == '[') {
    if (t.back() != ']') fail("missing ']' in '" + t + "'");
    std::string in = trim(t.substr(1, t.size() - 2));
    o.kind = Operand::Mem;
    auto ptrOf = [](char c) -> std::optional<Pointer> {
      switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'X': return Pointer::X;
        case 'Y': return Pointer::Y;
        case 'Z': return Pointer::Z;
      }
      return std::nullopt;
    };
    // A pointer letter counts only when no identifier character follows it. [X] and [X+] use the
    // pointer, while [Xbuf] is a direct address.
    auto isPtrAt = [&](std::size_t i) {
      return i < in.size() && ptrOf(in[i]) && (i + 1 == in.size() || !identChar(in[i + 1]));
    };
    if (!in.empty() && in[0] == '-' && isPtrAt(1 + (in.size() > 1 && in[1] == ' '))) {
      std::string rest = trim(in.substr(1));
      // Only a lone pointer letter after the minus means decrement. [-X+1] falls through and is
      // parsed as a direct address expression with a symbol X.
      if (rest.size() == 1) {
        o.ptr = *ptrOf(rest[0]);
        o.mode = Mode::Dec;
        return o;
      }
    }
    if (isPtrAt(0)) {
      o.ptr = *ptrOf(in[0]);
      std::string rest = trim(in.substr(1));
      // After the pointer letter, nothing means plain access, a lone '+' means increment, and '+'
      // with more text is a displacement: [Y+5] stores the expression 5. Anything else, such as
      // [Y-1], is refused.
      if (rest.empty()) {
        o.mode = Mode::Plain;
      } else if (rest == "+") {
        o.mode = Mode::Inc;
      } else if (rest[0] == '+') {
        o.mode = Mode::Disp;
        o.expr = parseExpr(rest.substr(1));
      } else {
        fail("bad pointer operand '" + t + "'");
      }
      return o;
    }
    // Brackets without a pointer hold an address expression. Empty brackets also arrive here and
    // fail in parseExpr().
    o.mode = Mode::Direct;
    o.expr = parseExpr(in);
    return o;
  }
  o.kind = Operand::Value;
  o.expr = parseExpr(t);
  return o;
}

// Splits at top-level commas (none inside brackets, parentheses or character literals).
std::vector<std::string> splitOperands(std::string_view s) {
  std::vector<std::string> out;
  // No text means no operands, which differs from one empty operand. A trailing comma, by
  // contrast, does produce an empty last entry, which parseOperand() or parseExpr() refuses.
  if (trim(s).empty()) return out;
  int depth = 0;
  bool inChar = false;
  std::string cur;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (inChar) {
      cur += c;
      // Copies the character after a backslash without looking at it, so the quote in '\'' doesn't
      // end the literal.
      if (c == '\\' && i + 1 < s.size()) cur += s[++i];
      else if (c == '\'') inChar = false;
      continue;
    }
    if (c == '\'') inChar = true;
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (c == ',' && depth == 0) {
      out.push_back(trim(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  out.push_back(trim(cur));
  return out;
}

// Strips a comment (';' or '//') outside character literals.
std::string stripComment(std::string_view s) {
  bool inChar = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (inChar) {
      // Skips the escaped character, so an escaped quote can't end the literal early and expose a
      // ';' inside it.
      if (c == '\\') ++i;
      else if (c == '\'') inChar = false;
      continue;
    }
    if (c == '\'') inChar = true;
    else if (c == ';') return std::string(s.substr(0, i));
    else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') return std::string(s.substr(0, i));
  }
  return std::string(s);
}

// ---------------------------------------------------------------------------------------------
// Instruction selection

const std::map<std::string, int>& statusBitNames() {
  static const std::map<std::string, int> names = {{"C", 0}, {"Z", 1}, {"N", 2}, {"V", 3},
                                                   {"S", 4}, {"H", 5}, {"T", 6}, {"I", 7}};
  return names;
}

Op memoryOp(bool load, Pointer p, Mode m) {
  static constexpr Op loads[3][4] = {{Op::LoadX, Op::LoadXInc, Op::LoadXDec, Op::LoadX},
                                     {Op::LoadY, Op::LoadYInc, Op::LoadYDec, Op::LoadYDisp},
                                     {Op::LoadZ, Op::LoadZInc, Op::LoadZDec, Op::LoadZDisp}};
  static constexpr Op stores[3][4] = {{Op::StoreX, Op::StoreXInc, Op::StoreXDec, Op::StoreX},
                                      {Op::StoreY, Op::StoreYInc, Op::StoreYDec, Op::StoreYDisp},
                                      {Op::StoreZ, Op::StoreZInc, Op::StoreZDec, Op::StoreZDisp}};
  // Handled before the table lookup, since Direct would index past the four columns.
  if (m == Mode::Direct) return load ? Op::LoadDirect : Op::StoreDirect;
  // This also keeps the fourth entry of the X rows from being used; it is there only to fill the
  // table.
  if (m == Mode::Disp && p == Pointer::X) fail("the X pointer takes no displacement");
  return (load ? loads : stores)[static_cast<int>(p)][static_cast<int>(m)];
}

// Maps each mnemonic that stands for exactly one row. The four names skipped here have several
// rows, and select() chooses among those by the operands. A new mnemonic shared by several rows
// needs the same treatment, because emplace would keep just its first row.
const std::map<std::string, Op>& plainMnemonics() {
  static const std::map<std::string, Op> table = [] {
    std::map<std::string, Op> t;
    for (int i = 0; i < static_cast<int>(Op::Count_); ++i) {
      const OpInfo& row = info(static_cast<Op>(i));
      std::string m = row.mnemonic;
      if (m == "load" || m == "store" || m == "loadp" || m == "loadpx") continue;
      t.emplace(m, row.op);
    }
    return t;
  }();
  return table;
}

// Expects lower case. The four load and store names are listed by hand because plainMnemonics()
// leaves them out.
bool isMnemonic(const std::string& m) {
  return plainMnemonics().count(m) || m == "load" || m == "store" || m == "loadp" || m == "loadpx";
}

// A placed instruction: the chosen operation and its operands in encoder order.
struct Instruction {
  Op op = Op::Nop;
  const Operand* a = nullptr;  // operands in the form's order (null where the form has fewer)
  const Operand* b = nullptr;
  bool displacementZero = false;  // [Y+q] / [Z+q]: choose the plain form when q evaluates to 0
};

// Must run before operands are indexed, because select() reads ops[0] and ops[1] without a check
// of its own.
void expectCount(const std::string& m, const std::vector<Operand>& ops, std::size_t n) {
  if (ops.size() != n)
    fail("'" + m + "' takes " + std::to_string(n) + " operand" + (n == 1 ? "" : "s") + ", got " +
         std::to_string(ops.size()));
}

// Like the two checks below it, this returns the operand it was given, so select() can take the
// address of an element of its vector.
const Operand& needReg(const Operand& o, bool pairAllowed) {
  if (o.kind != Operand::Reg) fail("register expected, got '" + o.text + "'");
  if (o.pairSyntax && !pairAllowed) fail("single register expected, got '" + o.text + "'");
  return o;
}

const Operand& needValue(const Operand& o) {
  if (o.kind != Operand::Value) fail("value expected, got '" + o.text + "'");
  return o;
}

const Operand& needMem(const Operand& o) {
  if (o.kind != Operand::Mem) fail("memory operand [..] expected, got '" + o.text + "'");
  return o;
}

// Chooses the operation from the mnemonic and operand shapes without evaluating anything, so both
// passes get the same answer. The result points into ops, which must therefore outlive it.
Instruction select(const std::string& m, const std::vector<Operand>& ops) {
  Instruction in;
  if (m == "load" || m == "store") {
    expectCount(m, ops, 2);
    bool load = m == "load";
    const Operand& mem = needMem(ops[load ? 1 : 0]);
    const Operand& r = needReg(ops[load ? 0 : 1], false);
    in.op = memoryOp(load, mem.ptr, mem.mode);
    if (mem.mode == Mode::Direct || mem.mode == Mode::Disp) {
      // Encoder order follows the assembly text: register first for a load, address or
      // displacement first for a store.
      in.a = load ? &r : &mem;
      in.b = load ? &mem : &r;
      in.displacementZero = mem.mode == Mode::Disp;
    } else {
      // The plain, increment and decrement forms fix the pointer in the operation itself, so only
      // the register is left to encode.
      in.a = &r;
    }
    return in;
  }
  if (m == "loadp" || m == "loadpx") {
    bool ext = m == "loadpx";
    // Without operands, these names select the R0 forms, which encode no register.
    if (ops.empty()) {
      in.op = ext ? Op::LoadProgExtR0 : Op::LoadProgR0;
      return in;
    }
    expectCount(m, ops, 2);
    const Operand& r = needReg(ops[0], false);
    const Operand& mem = needMem(ops[1]);
    if (mem.ptr != Pointer::Z || (mem.mode != Mode::Plain && mem.mode != Mode::Inc))
      fail("'" + m + "' reads through [Z] or [Z+]");
    bool inc = mem.mode == Mode::Inc;
    in.op = ext ? (inc ? Op::LoadProgExtInc : Op::LoadProgExt) : (inc ? Op::LoadProgInc : Op::LoadProg);
    in.a = &r;
    return in;
  }
  auto it = plainMnemonics().find(m);
  if (it == plainMnemonics().end()) fail("unknown instruction '" + m + "'");
  in.op = it->second;
  // From here on the form alone decides how many operands are needed and of which kind. Ranges are
  // left to encode().
  switch (info(in.op).form) {
    case Form::None:
      expectCount(m, ops, 0);
      break;
    case Form::Rd:
      expectCount(m, ops, 1);
      in.a = &needReg(ops[0], false);
      break;
    case Form::RdRr:
    case Form::RdHiRrHi:
    case Form::RdMidRrMid:
      expectCount(m, ops, 2);
      in.a = &needReg(ops[0], false);
      in.b = &needReg(ops[1], false);
      break;
    case Form::PairPair:
      expectCount(m, ops, 2);
      // A pair may be written r1:r0 or just r0; both give register 0. An odd single register is
      // refused later by the encoder.
      in.a = &needReg(ops[0], true);
      in.b = &needReg(ops[1], true);
      break;
    case Form::PairK6:
      expectCount(m, ops, 2);
      in.a = &needReg(ops[0], true);
      in.b = &needValue(ops[1]);
      break;
    case Form::RdHiK:
    case Form::RdBit:
    case Form::RdIo:
      expectCount(m, ops, 2);
      in.a = &needReg(ops[0], false);
      in.b = &needValue(ops[1]);
      break;
    case Form::IoRr:
      expectCount(m, ops, 2);
      in.a = &needValue(ops[0]);
      in.b = &needReg(ops[1], false);
      break;
    case Form::IoBit:
    case Form::Branch:
      expectCount(m, ops, 2);
      in.a = &needValue(ops[0]);
      in.b = &needValue(ops[1]);
      break;
    case Form::StatusBit:
    case Form::Relative:
    case Form::Absolute:
      expectCount(m, ops, 1);
      in.a = &needValue(ops[0]);
      break;
    case Form::RdAddr:
    case Form::AddrRr:
    case Form::RdDisp:
    case Form::DispRr:
      // Those forms belong to rows named load or store, which returned above.
      fail("internal: memory form outside load/store");
  }
  return in;
}

// ---------------------------------------------------------------------------------------------
// The two passes

struct Statement {
  enum Kind { Instr, Words, Fill } kind = Instr;
  int line = 0;
  int64_t address = 0;
  // Counted in words, like address.
  int64_t size = 0;
  bool marked = false;
  std::string mnemonic;
  std::vector<Operand> operands;
  ExprPtr fillValue;
  std::size_t listingIndex = 0;  // the statement's line in the listing
};

// A name from '.equ' starts with an expression and gets its value at first use. A build define
// starts with the value and has no expression.
struct Constant {
  ExprPtr expr;
  int line = 0;
  std::optional<int64_t> value;
  // Set while expr is being evaluated, so that meeting the same constant again reveals a cycle.
  bool evaluating = false;
};

// Holds the state of one assembly run. The constructor splits the source, and run() may be called
// once, since the passes add to the members and the finished program is moved out. Options are
// kept by reference and must outlive the object.
class Assembler {
 public:
  Assembler(std::string_view source, const Options& options) : options_(options) {
    std::size_t start = 0;
    // The "<=" lets an empty source, or the empty rest after a final newline, count as a line.
    // "a\n" gives two lines, "a" and an empty one.
    while (start <= source.size()) {
      std::size_t end = source.find('\n', start);
      if (end == std::string_view::npos) end = source.size();
      std::string_view line = source.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.emplace_back(line);
      if (end == source.size()) break;
      start = end + 1;
    }
    // Build defines share the namespace of '.equ' constants, so the source can use them in
    // expressions but can't define them again.
    for (const auto& [name, value] : options.defines) {
      Constant c;
      c.value = value;
      constants_.emplace(name, c);
    }
  }

  bool run(Program& program, std::vector<Diagnostic>& diagnostics) {
    firstPass();
    // Runs even after errors in the first pass, so one run reports the problems of both.
    secondPass();
    // Errors arrive pass by pass, and unclosed blocks are reported after the first pass with an
    // earlier line. The stable sort restores source order and keeps the order found within a line.
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    diagnostics = errors_;
    // On failure the caller's program is left as it was; only diagnostics is replaced.
    if (!errors_.empty()) return false;
    program = std::move(program_);
    for (const auto& [name, c] : constants_)
      if (c.value) program.constants.emplace(name, *c.value);
    program.labels = labels_;
    std::string listing;
    for (const std::string& l : listing_) listing += l + "\n";
    program.listing = std::move(listing);
    return true;
  }

 private:
  void error(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

  // Looks among the labels first, then the constants; defineName() keeps a name from being in
  // both. During the first pass labels_ holds only what has been placed so far, so a forward
  // reference comes back as unknown.
  std::optional<int64_t> resolve(const std::string& name, bool labelsSoFarOnly) {
    if (auto it = labels_.find(name); it != labels_.end()) return it->second;
    auto it = constants_.find(name);
    if (it == constants_.end()) return std::nullopt;
    Constant& c = it->second;
    if (c.value) return c.value;
    // With a = b+1 and b = a, evaluating a leads through b back to a, whose flag is still set.
    // Without this test the recursion would not end.
    if (c.evaluating) fail("constant '" + name + "' refers to itself");
    c.evaluating = true;
    try {
      int64_t v = evaluate(*c.expr, [&](const std::string& n) { return resolve(n, labelsSoFarOnly); },
                           0);
      c.evaluating = false;
      // The value can be kept because a label, once defined, doesn't move and a name can't be
      // defined twice.
      c.value = v;
      return v;
    } catch (...) {
      // Clears the flag on failure, so a later use tries again instead of reporting a false cycle.
      // A constant that names a later label fails in '.org' but can still be resolved in the
      // second pass.
      c.evaluating = false;
      throw;
    }
  }

  int64_t eval(const ExprPtr& e, int64_t here, bool labelsSoFarOnly = false) {
    return evaluate(*e, [&](const std::string& n) { return resolve(n, labelsSoFarOnly); }, here);
  }

  void defineName(const std::string& name, int line) {
    if (!isIdentifier(name)) fail("bad name '" + name + "'");
    // Registers and mnemonics are reserved in any case, although labels and constants are
    // themselves case-sensitive: "ADD" is refused, while "Loop" and "loop" are two names.
    if (registerNumber(name) >= 0 || isMnemonic(lower(name)))
      fail("'" + name + "' is reserved");
    if (labels_.count(name) || constants_.count(name))
      fail("'" + name + "' already defined (line " + std::to_string(definedAt_[name]) + ")");
    definedAt_[name] = line;
  }

  // Conditional blocks: each level is {taken now, some branch taken, inside a taken parent}.
  struct Cond {
    bool active;
    // Remembers whether the enclosing block is assembled, so that '.else' can't switch on a branch
    // inside a skipped one.
    bool parentActive;
    bool seenElse;
    int line;
  };
  // Looking at the innermost level is enough, because a level is made active only when its parent
  // is.
  bool active() const { return conds_.empty() || conds_.back().active; }

  // Consults the build defines alone, not the '.equ' constants. A name that isn't defined counts
  // as false, just like one with the value 0.
  bool conditionValue(const std::string& arg) {
    std::string name = trim(arg);
    if (!isIdentifier(name)) fail("'.if' takes a build name, got '" + name + "'");
    auto it = options_.defines.find(name);
    return it != options_.defines.end() && it->second != 0;
  }

  // Entries don't correspond to line numbers, since conditional directives and skipped lines add
  // none. That is why a Statement remembers its own index.
  void addListing(int /*line*/, const std::string& text) { listing_.push_back(text); }

  static std::string listingLine(const char* addr, const std::string& words, bool mark,
                                 const std::string& source) {
    char head[32];
    // The columns are six characters for the address, ten for up to two words, then the mark and a
    // blank, so the source text starts after 18 characters.
    std::snprintf(head, sizeof head, "%-6s%-10s%c ", addr, words.c_str(), mark ? '*' : ' ');
    return trimRight(std::string(head) + source);
  }
  static std::string trimRight(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
  }

  // Each line has its own try block, so one bad line doesn't hide errors in the rest. A statement
  // that fails isn't stored, and the second pass doesn't report it again.
  void firstPass() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      int line = static_cast<int>(i) + 1;
      try {
        firstPassLine(line, lines_[i]);
      } catch (const LineError& e) {
        error(line, e.message);
      }
    }
    // Whatever is still open at the end is reported on the line that opened it, not on the last
    // line.
    for (const Cond& c : conds_) error(c.line, "'.if' without '.endif'");
    if (markOpen_) error(markLine_, "'.mark' without '.endmark'");
  }

  void firstPassLine(int line, const std::string& raw) {
    std::string text = trim(stripComment(raw));
    // Conditional directives act even inside skipped blocks.
    std::string head = lower(text.substr(0, text.find_first_of(" \t")));
    // Lower-casing doesn't change the length, so head.size() also measures the directive in the
    // original text.
    std::string rest = text.size() > head.size() ? trim(text.substr(head.size())) : "";
    if (head == ".if" || head == ".ifnot") {
      bool parent = active();
      // The comparison flips the result for '.ifnot': with the name undefined, false != true gives
      // true. In a skipped parent the name isn't examined, but the level is still pushed so that
      // its '.endif' matches.
      bool v = parent && (conditionValue(rest) != (head == ".ifnot"));
      conds_.push_back({v, parent, false, line});
      return;
    }
    if (head == ".else") {
      if (conds_.empty()) fail("'.else' without '.if'");
      Cond& c = conds_.back();
      if (c.seenElse) fail("second '.else' (the '.if' is on line " + std::to_string(c.line) + ")");
      c.seenElse = true;
      // Flips the branch only if the surrounding block is assembled. The check for a second
      // '.else' above keeps the first branch from being switched on again.
      c.active = c.parentActive && !c.active;
      return;
    }
    if (head == ".endif") {
      if (conds_.empty()) fail("'.endif' without '.if'");
      conds_.pop_back();
      return;
    }
    if (!active()) return;

    // Labels.
    for (;;) {
      // One line may carry several labels, all with the same address, as in "a: b: nop". In "copyw
      // r1:r0, r3:r2" the text before the first colon is "copyw r1", no identifier, so the loop
      // stops there.
      std::size_t colon = text.find(':');
      if (colon == std::string::npos) break;
      std::string name = trim(text.substr(0, colon));
      if (!isIdentifier(name)) break;  // a register pair or something else: not a label
      defineName(name, line);
      labels_[name] = address_;
      text = trim(text.substr(colon + 1));
    }
    // Blank lines, comment lines and lines with just labels take no space but still appear in the
    // listing.
    if (text.empty()) {
      addListing(line, listingLine("", "", false, raw));
      return;
    }
    std::size_t sp = text.find_first_of(" \t");
    std::string word = lower(text.substr(0, sp));
    std::string args = sp == std::string::npos ? "" : trim(text.substr(sp));

    if (word[0] == '.') {
      directive(line, word, args, raw);
      return;
    }
    Statement st;
    st.kind = Statement::Instr;
    st.line = line;
    st.address = address_;
    st.marked = markOpen_;
    for (const std::string& o : splitOperands(args)) st.operands.push_back(parseOperand(o));
    // Selecting already here gives the size and reports unknown instructions and wrong operand
    // shapes, before any value is known.
    int64_t size = info(select(word, st.operands).op).words;  // the second pass selects again
    st.mnemonic = word;
    place(std::move(st), size, raw);
  }

  // Handles the directives that act only in assembled blocks. The conditional ones are recognised
  // earlier and only at the start of a line, so one that follows a label ends up as unknown here.
  void directive(int line, const std::string& word, const std::string& args, const std::string& raw) {
    if (word == ".org") {
      // '$' is the current address, so ".org $+4" leaves a gap of four words. The names used must
      // have values by now, because the layout of what follows depends on the result.
      int64_t a = eval(parseExpr(args), address_, true);
      // Moving backwards is allowed; if words then overlap, emit() reports it.
      if (a < 0 || a >= kWordLimit) fail("'.org' address out of range 0x0-0xFFFF");
      address_ = a;
      addListing(line, listingLine("", "", false, raw));
      return;
    }
    if (word == ".equ") {
      std::vector<std::string> parts = splitOperands(args);
      if (parts.size() != 2) fail("'.equ' takes a name and a value");
      defineName(parts[0], line);
      Constant c;
      // Only parsed here. Evaluation waits for the first use, so the expression may name labels
      // that come later.
      c.expr = parseExpr(parts[1]);
      c.line = line;
      constants_.emplace(parts[0], std::move(c));
      addListing(line, listingLine("", "", false, raw));
      return;
    }
    if (word == ".word") {
      Statement st;
      st.kind = Statement::Words;
      st.line = line;
      st.address = address_;
      st.marked = markOpen_;
      for (const std::string& o : splitOperands(args)) st.operands.push_back(parseOperand(o));
      if (st.operands.empty()) fail("'.word' needs at least one value");
      // Registers and bracketed operands parse without error, so they have to be refused
      // explicitly.
      for (const Operand& o : st.operands) needValue(o);
      int64_t n = static_cast<int64_t>(st.operands.size());
      place(std::move(st), n, raw);
      return;
    }
    if (word == ".fill") {
      std::vector<std::string> parts = splitOperands(args);
      if (parts.size() != 2) fail("'.fill' takes a count and a value");
      // The count fixes the size and must be known now, unlike the fill value, which may use later
      // labels. A count of 0 is accepted and reserves nothing.
      int64_t n = eval(parseExpr(parts[0]), address_, true);
      if (n < 0) fail("'.fill' count is negative");
      Statement st;
      st.kind = Statement::Fill;
      st.line = line;
      st.address = address_;
      st.marked = markOpen_;
      st.fillValue = parseExpr(parts[1]);
      place(std::move(st), n, raw);
      return;
    }
    if (word == ".mark") {
      if (!args.empty()) fail("'.mark' takes no operand");
      // Marked blocks don't nest: there is one flag, and each statement copies it when it is
      // created.
      if (markOpen_) fail("'.mark' inside a marked block (opened on line " + std::to_string(markLine_) + ")");
      markOpen_ = true;
      markLine_ = line;
      addListing(line, listingLine("", "", false, raw));
      return;
    }
    if (word == ".endmark") {
      if (!args.empty()) fail("'.endmark' takes no operand");
      if (!markOpen_) fail("'.endmark' without '.mark'");
      markOpen_ = false;
      addListing(line, listingLine("", "", false, raw));
      return;
    }
    fail("unknown directive '" + word + "'");
  }

  // Reserves the statement's words; its listing line is completed in the second pass.
  void place(Statement st, int64_t size, const std::string& raw) {
    st.size = size;
    // Must be read before addListing() appends the entry it refers to. The raw text is just a
    // placeholder until listStatement() replaces it.
    st.listingIndex = listing_.size();
    addListing(st.line, raw);
    // A statement may end exactly at the limit: one word at 0xFFFF brings address_ to 0x10000, and
    // the next word fails.
    if (address_ + size > kWordLimit) fail("program beyond word address 0xFFFF");
    address_ += size;
    statements_.push_back(std::move(st));
  }

  void emit(const Statement& st, int64_t address, uint16_t word) {
    auto a = static_cast<std::size_t>(address);
    // The three vectors grow together and share one index, the word address. New entries start as
    // unused gap words, so an address skipped by '.org' keeps the gap fill.
    if (program_.words.size() <= a) {
      program_.words.resize(a + 1, options_.gapFill);
      program_.used.resize(a + 1, 0);
      program_.marked.resize(a + 1, 0);
    }
    // Catches statements that a '.org' has placed over earlier ones. The word already there is
    // kept, and the error goes to the later statement.
    if (program_.used[a]) {
      char text[80];
      std::snprintf(text, sizeof text, "word address 0x%04llX is already used",
                    static_cast<long long>(address));
      fail(text);
    }
    program_.words[a] = word;
    program_.used[a] = 1;
    program_.marked[a] = st.marked ? 1 : 0;
  }

  static std::string hex4(int64_t v) {
    char text[8];
    // The mask limits the output to four digits, so the buffer is large enough for any value.
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(v & 0xFFFF));
    return text;
  }

  void secondPass() {
    for (Statement& st : statements_) {
      try {
        // The whole statement is encoded before its first word is stored, so an operand error
        // leaves none of its words in the program.
        std::vector<uint16_t> words = encodeStatement(st);
        for (std::size_t i = 0; i < words.size(); ++i) emit(st, st.address + static_cast<int64_t>(i), words[i]);
        listStatement(st, words);
      } catch (const LineError& e) {
        error(st.line, e.message);
      } catch (const EncodeError& e) {
        error(st.line, e.what());
      }
    }
  }

  std::vector<uint16_t> encodeStatement(Statement& st) {
    std::vector<uint16_t> words;
    if (st.kind == Statement::Words) {
      for (const Operand& o : st.operands) {
        // '$' is the address of the word itself, not of the statement: ".word $, $" at 0x10 gives
        // 0x10 and 0x11.
        int64_t v = eval(o.expr, st.address + static_cast<int64_t>(words.size()));
        // Accepts signed and unsigned notation alike: -1 and 0xFFFF store the same word.
        if (v < -0x8000 || v > 0xFFFF)
          fail("word value " + std::to_string(v) + " out of range -32768-65535");
        words.push_back(static_cast<uint16_t>(v));
      }
      return words;
    }
    if (st.kind == Statement::Fill) {
      // Evaluated once, so '$' means the start of the block and all its words are equal.
      int64_t v = eval(st.fillValue, st.address);
      if (v < -0x8000 || v > 0xFFFF) fail("fill value " + std::to_string(v) + " out of range -32768-65535");
      words.assign(static_cast<std::size_t>(st.size), static_cast<uint16_t>(v));
      return words;
    }
    // By now all labels are placed, so the operands can be evaluated. The shapes haven't changed,
    // and neither has the size reserved in the first pass.
    Instruction in = select(st.mnemonic, st.operands);
    Op op = in.op;
    const Form form = info(op).form;
    auto value = [&](const Operand* o) -> int64_t {
      if (!o) return 0;
      if (o->kind == Operand::Reg) return o->reg;
      // A flag name is recognised only as the whole text of the first operand, and it wins over a
      // symbol of the same name. In "brset Z, Z" the first Z is bit 1 and the second is looked up
      // as a symbol.
      if (o->kind == Operand::Value && (form == Form::StatusBit || form == Form::Branch) && o == in.a) {
        auto it = statusBitNames().find(o->text);
        if (it != statusBitNames().end()) return it->second;
      }
      return eval(o->expr, st.address);
    };
    int64_t a = value(in.a);
    int64_t b = value(in.b);
    if (in.displacementZero) {
      bool load = info(op).form == Form::RdDisp;
      // The displacement is the second operand of a load and the first of a store.
      int64_t q = load ? b : a;
      // The encoder refuses displacement 0, so the plain form takes over. Both forms are one word
      // long, so no address shifts. For "store [Y+0], r5" the operands a = 0 and b = 5 become a =
      // 5 and b = 0 with StoreY.
      if (q == 0) {
        op = op == Op::LoadYDisp ? Op::LoadY : op == Op::LoadZDisp ? Op::LoadZ
           : op == Op::StoreYDisp ? Op::StoreY : Op::StoreZ;
        a = load ? a : b;
        b = 0;
      }
    }
    // The statement's address is passed along because relative branches and jumps store their
    // distance from it.
    Encoding e = encode(op, a, b, st.address);
    words.assign(e.word, e.word + e.count);
    return words;
  }

  // Replaces the placeholder entry from the first pass. A long statement puts its continuation
  // lines in the same entry, separated by newlines.
  void listStatement(const Statement& st, const std::vector<uint16_t>& words) {
    const std::string& raw = lines_[static_cast<std::size_t>(st.line - 1)];
    std::string first;
    std::size_t shown = std::min<std::size_t>(words.size(), 2);
    for (std::size_t i = 0; i < shown; ++i) first += (i ? " " : "") + hex4(words[i]);
    std::string addr = hex4(st.address);
    std::string out = listingLine(addr.c_str(), first, st.marked, raw);
    if (st.kind == Statement::Words) {
      // The first two words stand next to the source text, and the rest follow in pairs. Five
      // words at 0x0010 give lines at 0010, 0012 and 0014.
      for (std::size_t i = 2; i < words.size(); i += 2) {
        std::string more = hex4(words[i]);
        if (i + 1 < words.size()) more += " " + hex4(words[i + 1]);
        out += "\n" + listingLine(hex4(st.address + static_cast<int64_t>(i)).c_str(), more, st.marked, "");
      }
    } else if (st.kind == Statement::Fill && words.size() > 2) {
      // A long fill repeats one value, so a line with dots stands for the rest.
      out += "\n" + listingLine("", "...", st.marked, "");
    }
    listing_[st.listingIndex] = out;
  }

  const Options& options_;
  std::vector<std::string> lines_;
  std::vector<Diagnostic> errors_;
  std::map<std::string, int64_t> labels_;
  std::map<std::string, Constant> constants_;
  // Serves the "already defined" message only; the names themselves are looked up in labels_ and
  // constants_.
  std::map<std::string, int> definedAt_;
  std::vector<Cond> conds_;
  std::vector<Statement> statements_;
  std::vector<std::string> listing_;
  Program program_;
  // Where the next statement goes, in words. It may reach 0x10000 once the last word has been
  // placed.
  int64_t address_ = 0;
  bool markOpen_ = false;
  int markLine_ = 0;
};

}  // namespace

// Reports problems in the source through diagnostics and returns false, instead of throwing. The
// previous contents of diagnostics are replaced in either case.
bool tryAssemble(std::string_view source, const Options& options, Program& program,
                 std::vector<Diagnostic>& diagnostics) {
  Assembler assembler(source, options);
  return assembler.run(program, diagnostics);
}

// The throwing variant: any diagnostic at all becomes an AssemblyError that carries the full list.
Program assemble(std::string_view source, const Options& options) {
  Program program;
  std::vector<Diagnostic> diagnostics;
  if (!tryAssemble(source, options, program, diagnostics)) throw AssemblyError(std::move(diagnostics));
  return program;
}

}  // namespace tisk_asm
