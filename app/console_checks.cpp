// Checks: expect, expect-fail and wait-until.
#include <cmath>

#include "app/console_parts.h"
#include "platform/core/text.h"

namespace zr::console_parts {

namespace {

const std::vector<std::string>& ops() {
  static const std::vector<std::string> o = {"==", "!=", "<=", ">=", "<", ">", "~"};
  return o;
}

// Equal within tol for numbers, element by element for arrays and member by member for
// records; anything else exactly. A text value also matches a word that reads as it
// ("Timer.Text.text == 60").
bool same(const json& got, const json& want, double tol) {
  if (got.is_number() && want.is_number()) return std::abs(got.get<double>() - want.get<double>()) <= tol;
  if (got.is_array() && want.is_array()) {
    if (got.size() != want.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
      if (!same(got[i], want[i], tol)) return false;
    return true;
  }
  if (got.is_object() && want.is_object()) {
    if (got.size() != want.size()) return false;
    for (auto it = got.begin(); it != got.end(); ++it)
      if (!want.contains(it.key()) || !same(it.value(), want[it.key()], tol)) return false;
    return true;
  }
  if (got.is_string() && !want.is_string()) return got.get<std::string>() == want.dump();
  return got == want;
}

std::string query_text(const Args& a, size_t from, size_t at) { return join(a, from, at); }

// "30s" -> 30; words that are not a number followed by 's' give false.
bool parse_timeout(const std::string& w, double* out) {
  return w.size() > 1 && w.back() == 's' && parse_number(w.substr(0, w.size() - 1), out) && *out >= 0;
}

ConsoleResult expect_cmd(Console& con, const Args& a) {
  const size_t at = find_op(a, 2);
  if (!at || at + 1 >= a.size()) return usage_error(a);
  json got, want;
  std::string error;
  if (!con.query(Args(a.begin() + 1, a.begin() + at), &got, &error)) return fail(error);
  bool pass = false;
  if (!compare(got, a, at, a.size(), &pass, &want, &error)) return fail(error);
  if (!pass)
    return fail("expected " + short_text(query_text(a, 1, at)) + " " + a[at] + " " + short_text(show(want), 4 * kQuoteLength) +
                ", got " + short_text(show(got), 4 * kQuoteLength));
  return ok();
}

ConsoleResult expect_fail_cmd(Console& con, const Args& a) {
  ZR_NEED(2);
  const ConsoleResult r = con.run_words(Args(a.begin() + 1, a.end()));
  if (r.ok) return fail("expected '" + join(a, 1) + "' to fail, but it passed");
  return ok("failed as expected: " + r.error);
}

// Advances one frame at a time until the comparison holds, counting real time: the
// simulated real clock when headless, so frozen game time still times out.
ConsoleResult wait_until_cmd(Console& con, const Args& a) {
  const size_t at = find_op(a, 2);
  if (!at || at + 1 >= a.size()) return usage_error(a);
  double timeout = 30;
  size_t end = a.size();
  if (end > at + 2 && parse_timeout(a.back(), &timeout)) --end;
  const Args query(a.begin() + 1, a.begin() + at);
  const double start = con.engine().time().real_time;
  for (;;) {
    json got, want;
    std::string error;
    bool pass = false;
    // A query that fails (the object is not there yet) is waited on like a false one.
    if (con.query(query, &got, &error)) {
      if (!compare(got, a, at, end, &pass, &want, &error)) return fail(error);
      if (pass) return ok();
      error = "got " + short_text(show(got), 4 * kQuoteLength);
    }
    if (con.engine().time().real_time - start >= timeout - 1e-9) {
      char secs[32];
      std::snprintf(secs, sizeof secs, "%g", timeout);
      return fail("waited " + std::string(secs) + " s (real time) for " + query_text(a, 1, at) + " " + a[at] + " " +
                  join(a, at + 1, end) + "; " + error);
    }
    con.advance_frames(1);
  }
}

}  // namespace

size_t find_op(const Args& a, size_t from) {
  for (size_t i = from; i < a.size(); ++i)
    for (const auto& op : ops())
      if (a[i] == op) return i;
  return 0;
}

bool compare(const json& got, const Args& a, size_t at, size_t end, bool* pass, json* want, std::string* error) {
  const std::string& op = a[at];
  double tol = op == "~" ? 1e-3 : 1e-6;
  *want = parse_value(a, at + 1, end);
  // "~ 1 2 3 0.05" and "~ 5 0.1": a last number beyond the value's size is the tolerance.
  if (op == "~" && want->is_array() && got.is_array() && want->size() == got.size() + 1 && want->back().is_number()) {
    tol = want->back().get<double>();
    want->erase(want->size() - 1);
  } else if (op == "~" && want->is_array() && want->size() == 2 && got.is_number()) {
    tol = (*want)[1].get<double>();
    *want = (*want)[0];
  }
  if (op == "==" || op == "~") {
    *pass = same(got, *want, tol);
  } else if (op == "!=") {
    *pass = !same(got, *want, tol);
  } else if (got.is_number() && want->is_number()) {
    const double g = got.get<double>(), w = want->get<double>();
    *pass = op == "<" ? g < w : op == "<=" ? g <= w : op == ">" ? g > w : g >= w;
  } else {
    *error = "'" + op + "' compares numbers; got " + short_text(show(got), 4 * kQuoteLength);
    return false;
  }
  return true;
}

void add_check_commands(Table& t) {
  t["expect"] = {"expect QUERY OP VALUE [TOLERANCE]",
                 "checks a query against a value; OP is == != < <= > >= or ~ (numbers within TOLERANCE, default 0.001)",
                 expect_cmd};
  t["expect-fail"] = {"expect-fail COMMAND ...", "passes when the command fails, fails when it passes",
                      expect_fail_cmd};
  t["wait-until"] = {"wait-until QUERY OP VALUE [TIMEOUTs]",
                     "advances frames until the check holds; fails after TIMEOUT seconds of real time (default 30s)",
                     wait_until_cmd};
}

}  // namespace zr::console_parts
