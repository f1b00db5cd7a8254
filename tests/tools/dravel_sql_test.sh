#!/usr/bin/env bash
# Tests of the dravel-sql command-line tool.
# Usage: dravel_sql_test.sh PATH/TO/dravel-sql
set -euo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
  echo "usage: $0 PATH/TO/dravel-sql" >&2
  exit 2
fi
BIN=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() {
  failed=$((failed + 1))
  echo "FAIL: $*" >&2
}
# check NAME COMMAND...: one check that passes when COMMAND succeeds.
check() {
  local name=$1
  shift
  if "$@"; then pass; else fail "$name"; fi
}

# run INPUT_FILE ARGS...: runs the tool with INPUT_FILE on standard input; sets RC and
# leaves standard output in $TMP/out and standard error in $TMP/err.
RC=0
run() {
  local input=$1
  shift
  RC=0
  "$BIN" "$@" <"$input" >"$TMP/out" 2>"$TMP/err" || RC=$?
}
# put FILE TEXT: writes TEXT with its backslash escapes (\r, \n, \t) turned into characters.
put() { printf '%b' "$2" >"$1"; }
is_empty() { [[ ! -s $1 ]]; }
same() { cmp -s "$1" "$2"; }
matches() { [[ $1 =~ $2 ]]; }
not_matches() { ! [[ $1 =~ $2 ]]; }
# one_line FILE: sets LINE to the generated statement in FILE as --lines writes it: every
# CR LF a blank, no final line break.
LINE=
one_line() {
  local s
  s=$(cat "$1"; printf x)
  s=${s%x}
  s=${s%$'\r\n'}
  LINE=${s//$'\r\n'/ }
}

: >"$TMP/empty"

# ---------------------------------------------------------------------------------------
# Worked examples in the designer's layout. Each row: options | the layout, byte-exact |
# an ordinary one-line statement that gives that layout.
EXAMPLES=(
  "--keywords lower --no-quote|select distinct \r\n  customer.CustNo,\r\n  customer.Company\r\nfrom\r\n  customer\r\n|select distinct customer.CustNo, customer.Company from customer"
  "|SELECT \r\n  \"c\".\"Name\",\r\n  \"c\".\"City\",\r\n  \"o\".\"Amount\" AS Total\r\nFROM\r\n  \"customer\" \"c\" \r\n  INNER JOIN \"orders\" \"o\" ON (\"c\".\"CustNo\" = \"o\".\"CustNo\")\r\nWHERE\r\n  (\"o\".\"Amount\" > 100) AND \r\n  ((\"c\".\"City\" = 'London') OR \r\n  (\"c\".\"City\" = 'Paris'))\r\nORDER BY\r\n  \"c\".\"Name\",\r\n  \"o\".\"Amount\" DESC\r\n|SELECT c.Name, c.City, o.Amount AS Total FROM customer c INNER JOIN orders o ON c.CustNo = o.CustNo WHERE o.Amount > 100 AND (c.City = 'London' OR c.City = 'Paris') ORDER BY c.Name, o.Amount DESC"
  "--keywords upper --functions first|SELECT \r\n  \"o\".\"CustNo\",\r\n  Sum(\"o\".\"Amount\") AS FIELD_1\r\nFROM\r\n  \"orders\" \"o\"\r\nGROUP BY\r\n  \"o\".\"CustNo\"\r\nHAVING\r\n  (Sum(\"o\".\"Amount\") > 1000)\r\n|select o.CustNo, sum(o.Amount) from orders o group by o.CustNo having sum(o.Amount) > 1000"
  "|SELECT *\r\nFROM\r\n  \"customer\"\r\n|select * from customer"
)

n=0
for row in "${EXAMPLES[@]}"; do
  n=$((n + 1))
  IFS='|' read -r opts layout source <<<"$row"
  read -ra args <<<"$opts"
  expected="$TMP/example$n"
  put "$expected" "$layout"

  # The layout read back with the same settings comes out unchanged, byte for byte.
  run "$expected" format "${args[@]}"
  check "example $n: layout unchanged (rc $RC)" same "$expected" "$TMP/out"
  check "example $n: exit 0 and quiet" [ "$RC" -eq 0 -a ! -s "$TMP/err" ]

  # The same layout read from a file given by name.
  RC=0
  "$BIN" format "${args[@]}" "$expected" >"$TMP/out" 2>"$TMP/err" || RC=$?
  check "example $n: from FILE" same "$expected" "$TMP/out"

  # An ordinary one-line statement gives the layout.
  put "$TMP/source" "$source"
  run "$TMP/source" format "${args[@]}"
  check "example $n: from a one-line statement" same "$expected" "$TMP/out"

  # LF-only, CR-only and mixed line breaks are read as CR LF.
  for breaks in lf cr mixed; do
    layout_text=$(printf '%b' "$layout"; printf x)
    layout_text=${layout_text%x}
    case $breaks in
      lf) converted=${layout_text//$'\r\n'/$'\n'} ;;
      cr) converted=${layout_text//$'\r\n'/$'\r'} ;;
      mixed) converted=${layout_text/$'\r\n'/$'\n'} ;;
    esac
    printf '%s' "$converted" >"$TMP/breaks"
    run "$TMP/breaks" format "${args[@]}"
    check "example $n: $breaks line breaks" same "$expected" "$TMP/out"
  done

  # --lf writes LF where the layout has CR LF.
  run "$expected" format --lf "${args[@]}"
  tr -d '\r' <"$expected" >"$TMP/expected_lf"
  check "example $n: --lf" same "$TMP/expected_lf" "$TMP/out"

  # --lines writes the layout on one line.
  one_line "$expected"
  printf '%s\n' "$LINE" >"$TMP/expected_line"
  printf '%s\n' "$source" >"$TMP/source_line"
  run "$TMP/source_line" format --lines "${args[@]}"
  check "example $n: --lines" same "$TMP/expected_line" "$TMP/out"
done

# ---------------------------------------------------------------------------------------
# Letter case and quoting. Each row: options | statement | pattern the output (CR removed)
# must match | pattern it must not match.
FORMAT_CASES=(
  "--keywords upper|select distinct a from t where b = 1 and c like 'x' order by a|^SELECT DISTINCT .*FROM.*WHERE.*AND.*LIKE.*ORDER BY|select|distinct|from|where| and |like|order"
  "--keywords lower|SELECT DISTINCT A FROM T WHERE B IS NOT NULL ORDER BY A|^select distinct .*from.*where.*is not null.*order by|SELECT|DISTINCT|FROM|WHERE|NULL|ORDER"
  "--keywords first|select a from t inner join u on t.k = u.k where b in (1, 2)|^Select .*From.*Inner Join.*On.*Where.*In \\(|SELECT|select|FROM|from|JOIN|join|WHERE|where"
  "--functions upper|select sum(x) as s, y from t group by y|SUM\\(|[Ss]um\\("
  "--functions lower|SELECT SUM(X) AS S, Y FROM T GROUP BY Y|sum\\(|SUM\\(|Sum\\("
  "--functions first|select max(x), y from t group by y|Max\\(|MAX\\(|max\\("
  "|select a, b from t|\"t\"\\.\"a\",.*\"t\"\\.\"b\".*\"t\"|\"t\\.a\""
  "--no-quote|SELECT \"a\", \"b\" FROM \"t\" WHERE \"a\" = 1|t\\.a,.*t\\.b.*FROM.*t.*WHERE|\""
  "--no-quote|SELECT \"Unit Price\", Qty FROM products|products\\.\"Unit Price\",.*products\\.Qty|\"products\"|\"Qty\""
  # Dialects: PostgreSQL folds names without quotes to lower case, an output name included, so
  # that the ORDER BY written in quotes still finds it; quoted names keep their case, and
  # reserved words stay quoted without --no-quote's quotes.
  "--dialect postgresql|SELECT c.Company, sum(o.Total) AS Total FROM customer c INNER JOIN orders o ON c.CustNo = o.CustNo GROUP BY c.Company ORDER BY Total DESC|\"c\"\\.\"company\",.*AS total.*ORDER BY.*\"total\" DESC|Company|Total|CustNo"
  "--dialect postgresql --no-quote|SELECT \"Company\" AS \"Total\", \"user\", \"order\", \"a\"\"b\" FROM \"T\" ORDER BY \"Total\"|\"T\"\\.\"Company\" AS \"Total\",.*\"T\"\\.\"user\",.*\"T\"\\.\"order\",.*\"T\"\\.\"a\"\"b\".*ORDER BY.*\"Total\"|total|company"
  "--dialect=sqlite --no-quote|SELECT \"key\", \"Company\", \"user\" FROM t|t\\.\"key\",.*t\\.Company,.*t\\.user|\"Company\"|\"user\""
  "--dialect standard|SELECT Company FROM Customer|\"Customer\"\\.\"Company\"|company|customer"
)

for row in "${FORMAT_CASES[@]}"; do
  IFS='|' read -r opts source must_match must_not <<<"$row"
  read -ra args <<<"$opts"
  put "$TMP/source" "$source"
  run "$TMP/source" format "${args[@]}"
  out=$(tr -d '\r' <"$TMP/out" | tr '\n' ' ')
  check "format $opts '$source': exit 0 (rc $RC)" [ "$RC" -eq 0 ]
  check "format $opts '$source': matches /$must_match/ in: $out" matches "$out" "$must_match"
  check "format $opts '$source': free of /$must_not/ in: $out" not_matches "$out" "$must_not"
done

# Option spellings that must give the same output as another spelling.
EQUAL_OPTIONS=(
  "--keywords asis|"
  "--functions asis|"
  "--keywords=lower --functions=upper|--keywords lower --functions upper"
  "--no-quote --keywords upper|--keywords upper --no-quote"
  "--dialect=postgresql|--dialect PostgreSQL"
  "--dialect standard|"
)
put "$TMP/source" "select sum(x) as s, y from t where y > 1 group by y having sum(x) > 2 order by y"
for row in "${EQUAL_OPTIONS[@]}"; do
  IFS='|' read -r left right <<<"$row"
  read -ra left_args <<<"$left"
  read -ra right_args <<<"$right"
  run "$TMP/source" format "${left_args[@]}"
  cp "$TMP/out" "$TMP/left"
  run "$TMP/source" format "${right_args[@]}"
  check "'$left' gives the same output as '$right'" same "$TMP/left" "$TMP/out"
  check "'$left' output is not empty" [ -s "$TMP/left" ]
done

# Formatting the tool's own output again changes nothing, also for the bundled sample.
SAMPLE="$(dirname "$0")/../../tools/sample.sql"
if [[ -f $SAMPLE ]]; then
  RC=0
  "$BIN" format "$SAMPLE" >"$TMP/sample1" 2>"$TMP/err" || RC=$?
  check "sample.sql formats (rc $RC)" [ "$RC" -eq 0 -a -s "$TMP/sample1" ]
  sample_text=$(tr -d '\r\n' <"$TMP/sample1")
  check "sample.sql has a join, WHERE and ORDER BY" matches "$sample_text" 'JOIN.*WHERE.*ORDER BY'
  run "$TMP/sample1" format
  check "sample.sql output formats to itself" same "$TMP/sample1" "$TMP/out"
else
  fail "tools/sample.sql is missing"
fi

# ---------------------------------------------------------------------------------------
# Statements with errors. Each row: command | statement | pattern standard error must match
# (read from standard input, so FILE is -).
ERROR_CASES=(
  "format|SELECT a FROM t WHERE x = 1 blah|^-:1:29: Invalid token 'blah' at position 29 of line 1\\.$"
  "format|SELECT a\\nFROM t\\nWHERE x = 1 blah\\n|^-:3:13: Invalid token 'blah' at position 13 of line 3\\.$"
  "format|SELECT a\\rFROM t\\rWHERE x = 1 blah\\r|^-:3:13: Invalid token 'blah' at position 13 of line 3\\.$"
  "format|SELECT a\\r\\nFROM t\\nWHERE x = 1 blah|^-:3:13: Invalid token 'blah' at position 13 of line 3\\.$"
  "format|UPDATE t SET a = 1|^-:1:1: Invalid token 'UPDATE' at position 1 of line 1\\.$"
  "format|SELECT a FROM|^-:1:[0-9]+: Unexpected end of statement\\.$"
  "format|SELECT a\\nFROM t\\nWHERE x = 'abc|^-:3:[0-9]+: Unterminated string\\.$"
  "model|SELECT a FROM t WHERE x = 1 blah|^-:1:29: Invalid token 'blah' at position 29 of line 1\\.$"
  "model|SELECT a FROM t WHERE x = 'abc|^-:1:[0-9]+: Unterminated string\\.$"
  "format --lf --keywords lower|SELECT a FROM t ORDER BY|^-:1:[0-9]+: Unexpected end of statement\\.$"
  # Only one statement: after it come blanks, comments and one ";".
  "format|SELECT a FROM t; SELECT b FROM u|^-:1:18: Only one statement can be read: 'SELECT' at position 18 of line 1 follows it\\.$"
  "model|SELECT a FROM t; SELECT b FROM u|^-:1:18: Only one statement can be read: 'SELECT' at position 18 of line 1 follows it\\.$"
  "format|SELECT a FROM t;;|^-:1:17: Only one statement can be read: ';' at position 17 of line 1 follows it\\.$"
  "format|SELECT a FROM t; -- one note\\n/* and another */ x|^-:2:19: Only one statement can be read: 'x' at position 19 of line 2 follows it\\.$"
  "format|SELECT a FROM t WHERE x = 1 -- the end\\n;\\n;|^-:3:1: Only one statement can be read: ';' at position 1 of line 3 follows it\\.$"
  "format|; SELECT a FROM t|^-:1:3: Only one statement can be read: 'SELECT' at position 3 of line 1 follows it\\.$"
  "format|SELECT a FROM t; garbage 'unterminated|^-:1:18: Only one statement can be read: 'garbage' at position 18 of line 1 follows it\\.$"
  # Comments are blanks: the positions after them are the text's own.
  "format|SELECT a /* a note\\nover two lines */ FROM t WHERE x = 1 blah|^-:2:38: Invalid token 'blah' at position 38 of line 2\\.$"
  "format|SELECT a -- a note\\nFROM t WHERE x = 1 blah|^-:2:20: Invalid token 'blah' at position 20 of line 2\\.$"
  # A NUL byte is refused where it stands, shown escaped.
  "format|SELECT 'a\\0b' FROM t|^-:1:10: Invalid token '\\\\x00' at position 10 of line 1\\.$"
  "model|SELECT a\\nFROM t WHERE x = 'a\\0'|^-:2:20: Invalid token '\\\\x00' at position 20 of line 2\\.$"
  "format|SELECT a FROM t -- \\0 in a comment|^-:1:20: Invalid token '\\\\x00' at position 20 of line 1\\.$"
  # Bytes that are not UTF-8 are shown escaped; valid UTF-8 is shown as it is.
  "format|SELECT a FROM t \\xff\\xfe|^-:1:17: Invalid token '\\\\xFF\\\\xFE' at position 17 of line 1\\.$"
  "format|SELECT a FROM t x \\xc3\\xa9\\xc3|^-:1:19: Invalid token 'é\\\\xC3' at position 19 of line 1\\.$"
  "format|SELECT a FROM t x \\xed\\xa0\\x80|^-:1:19: Invalid token '\\\\xED\\\\xA0\\\\x80' at position 19 of line 1\\.$"
)
for row in "${ERROR_CASES[@]}"; do
  IFS='|' read -r command source pattern <<<"$row"
  read -ra args <<<"$command"
  put "$TMP/source" "$source"
  run "$TMP/source" "${args[@]}"
  err=$(cat "$TMP/err")
  check "$command '$source': exit 1 (rc $RC)" [ "$RC" -eq 1 ]
  check "$command '$source': nothing on standard output" is_empty "$TMP/out"
  check "$command '$source': one line on standard error" [ "$(wc -l <"$TMP/err")" -eq 1 ]
  check "$command '$source': /$pattern/ in: $err" matches "$err" "$pattern"
  # The position before the message is the one the message itself names.
  if [[ $err =~ ^-:([0-9]+):([0-9]+):\ .*at\ position\ ([0-9]+)\ of\ line\ ([0-9]+)\.$ ]]; then
    check "$command '$source': prefix agrees with the message" \
      [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[4]}" -a "${BASH_REMATCH[2]}" = "${BASH_REMATCH[3]}" ]
  fi
done

# A statement read from a file names the file in the error.
put "$TMP/bad file.sql" "SELECT a\nFROM t\nWHERE x = 1 blah\n"
RC=0
"$BIN" format "$TMP/bad file.sql" >"$TMP/out" 2>"$TMP/err" || RC=$?
check "error names FILE" grep -qxF "$TMP/bad file.sql:3:13: Invalid token 'blah' at position 13 of line 3." "$TMP/err"
check "error from FILE: exit 1, nothing on standard output" [ "$RC" -eq 1 -a ! -s "$TMP/out" ]

# A file name that is not UTF-8 is shown escaped, in parse errors and read errors alike.
odd=$(printf '%s/odd\xff.sql' "$TMP")
put "$odd" "SELECT a FROM t WHERE x = 1 blah"
RC=0
"$BIN" format "$odd" >"$TMP/out" 2>"$TMP/err" || RC=$?
check "error names a FILE that is not UTF-8 escaped" grep -qxF "$TMP/odd\\xFF.sql:1:29: Invalid token 'blah' at position 29 of line 1." "$TMP/err"
RC=0
"$BIN" format "$odd.missing" >"$TMP/out" 2>"$TMP/err" || RC=$?
check "a missing FILE that is not UTF-8 is named escaped (rc $RC)" grep -qF "'$TMP/odd\\xFF.sql.missing'" "$TMP/err"

# ---------------------------------------------------------------------------------------
# Input that cannot be read, and bad usage. Each row: arguments | exit status | pattern
# standard error must match | pattern standard output must match (empty: no output).
mkdir "$TMP/a folder"
USAGE_CASES=(
  "format $TMP/missing.sql|2|missing\\.sql|"
  "model $TMP/missing.sql|2|missing\\.sql|"
  "format --lines $TMP/missing.sql|2|missing\\.sql|"
  "format $TMP/a folder|2|a folder|"
  "model $TMP/a folder|2|a folder|"
  "|2||[Uu]sage"
  "--help|0||[Uu]sage"
  "format --help|0||[Uu]sage"
  "frobnicate|2|frobnicate|"
  "format --bogus|2|--bogus|"
  "format --keywords shouting|2|shouting|"
  "format --functions|2|--functions|"
  "format --dialect mysql|2|mysql|"
  "format --dialect|2|--dialect|"
  "model --lines|2|--lines|"
  "model --tsv|2|--tsv|"
  "format $TMP/empty $TMP/empty|2|FILE|"
)
for row in "${USAGE_CASES[@]}"; do
  IFS='|' read -r argline status err_pattern out_pattern <<<"$row"
  # Arguments are split on blanks, except that "a folder" stays one name.
  args=()
  if [[ -n $argline ]]; then
    read -ra args <<<"${argline//a folder/a_folder}"
    args=("${args[@]//a_folder/a folder}")
  fi
  run "$TMP/empty" "${args[@]}"
  err=$(cat "$TMP/err")
  out=$(cat "$TMP/out")
  check "'$argline': exit $status (rc $RC)" [ "$RC" -eq "$status" ]
  if [[ -n $err_pattern ]]; then
    check "'$argline': standard error /$err_pattern/ in: $err" matches "$err" "$err_pattern"
  fi
  if [[ -n $out_pattern ]]; then
    check "'$argline': standard output /$out_pattern/" matches "$out" "$out_pattern"
  else
    check "'$argline': nothing on standard output" [ -z "$out" ]
  fi
done

# Input without a statement: blanks, comments and one ";" at most. Each row: command | input.
NO_STATEMENT_CASES=(
  "format|"
  "model|"
  "format| \\t \\r\\n \\n"
  "format|-- only a note"
  "format|/* a note\\nover two lines */\\n"
  "model|;"
  "format|  ; -- nothing before\\n"
)
for row in "${NO_STATEMENT_CASES[@]}"; do
  IFS='|' read -r command source <<<"$row"
  read -ra args <<<"$command"
  put "$TMP/source" "$source"
  run "$TMP/source" "${args[@]}"
  check "$command '$source': exit 1 (rc $RC)" [ "$RC" -eq 1 ]
  check "$command '$source': nothing on standard output" is_empty "$TMP/out"
  check "$command '$source': says there is no statement" grep -qx -- "-:1:1: No statement." "$TMP/err"
done

# A final ";" and blanks around the statement change nothing. Each row: a statement with them |
# the same statement without.
QUIET_CASES=(
  "SELECT a FROM t;|SELECT a FROM t"
  "  SELECT a, b\tFROM t WHERE b > 1 ; \n|SELECT a, b FROM t WHERE b > 1"
  "SELECT a - 1 FROM t WHERE b > 2 -1|SELECT a - 1 FROM t WHERE b > 2 - 1"
  "SELECT a FROM t WHERE a = '-- not a note' AND b = '/* nor this */'|SELECT a FROM t WHERE a = '-- not a note' AND b = '/* nor this */'"
)
for row in "${QUIET_CASES[@]}"; do
  IFS='|' read -r noisy plain <<<"$row"
  put "$TMP/plain" "$plain"
  run "$TMP/plain" format
  cp "$TMP/out" "$TMP/plain_out"
  put "$TMP/noisy" "$noisy"
  run "$TMP/noisy" format
  check "'$noisy': exit 0 (rc $RC)" [ "$RC" -eq 0 -a ! -s "$TMP/err" ]
  check "'$noisy': as '$plain'" same "$TMP/plain_out" "$TMP/out"
  check "'$noisy': has output" [ -s "$TMP/out" ]
done

# Comments are kept: every one comes back once, and formatting the output again changes
# nothing. Each row: a statement | its comments, separated by ";".
COMMENT_CASES=(
  "-- the customers\nSELECT a, b -- two columns\nFROM t /* one table */ WHERE b > 1 ; -- done\n|-- the customers;-- two columns;/* one table */;-- done"
  "/* before */ SELECT a/**/FROM t/* after */|/* before */;/**/;/* after */"
  "SELECT \x22--x\x22 FROM t -- a note|-- a note"
)
for row in "${COMMENT_CASES[@]}"; do
  IFS='|' read -r source comments <<<"$row"
  put "$TMP/commented" "$source"
  run "$TMP/commented" format
  check "'$source': exit 0 (rc $RC)" [ "$RC" -eq 0 -a ! -s "$TMP/err" ]
  cp "$TMP/out" "$TMP/commented_out"
  IFS=';' read -r -a wanted <<<"$comments"
  for comment in "${wanted[@]}"; do
    check "'$source': '$comment' written once" [ "$(grep -cF -- "$comment" "$TMP/commented_out")" -eq 1 ]
  done
  run "$TMP/commented_out" format
  check "'$source': formatted again, the same" same "$TMP/commented_out" "$TMP/out"
done

# A comment that is not closed is an error at its start.
put "$TMP/open" "SELECT a FROM t /* after"
run "$TMP/open" format
check "unterminated comment: exit 1 (rc $RC)" [ "$RC" -eq 1 ]
check "unterminated comment: named with its place" grep -qx -- "-:1:17: Unterminated comment at position 17 of line 1." "$TMP/err"

# ---------------------------------------------------------------------------------------
# --lines: good and bad statements, empty lines, TABs, comments and every kind of line break.
# Each row: the input line | pattern of the output line (a leading = means: equal to the
# --lines output of this statement given alone).
LINES_CASES=(
  "select distinct a, b from t where a > 1 order by b|=select distinct a, b from t where a > 1 order by b"
  "select a from t where x = 1 blah\tthe TAB is a blank|^error: 2:29: Invalid token 'blah' at position 29 of line 2\\.$"
  "|^$"
  "\t-- only a comment|^$"
  "select a from t where x = 'abc|^error: 5:[0-9]+: Unterminated string\\.$"
  "select *\tfrom customer\twhere\ta = 1|=select * from customer where a = 1"
  "SELECT a FROM t ORDER BY|^error: 7:[0-9]+: Unexpected end of statement\\.$"
  "SELECT c.Name FROM customer c LEFT OUTER JOIN orders o ON c.CustNo = o.CustNo|=SELECT c.Name FROM customer c LEFT OUTER JOIN orders o ON c.CustNo = o.CustNo"
  "select sum(x), y from t group by y having sum(x) > 2|=select sum(x), y from t group by y having sum(x) > 2"
  "SELECT x FROM t\tWHERE x = 1|=SELECT x FROM t WHERE x = 1"
  "select a from t; select b from u|^error: 11:18: Only one statement can be read: 'select' at position 18 of line 11 follows it\\.$"
  "select 'a\0' from t|^error: 12:10: Invalid token '\\\\x00' at position 10 of line 12\\.$"
  "select a from t \xff|^error: 13:17: Invalid token '\\\\xFF' at position 17 of line 13\\.$"
  "select a from t; -- a note|^SELECT +\"t\".\"a\" FROM +\"t\" /\\* a note \\*/$"
  "select a, count(*) from t -- a */ note|^SELECT +\"t\".\"a\", +count\\(\\*\\) AS FIELD_1 FROM +\"t\" /\\* a \\* / note \\*/$"
)
BREAKS=('\n' '\r\n' '\r' '\n' '\r\n' '\n' '\r' '\r\n' '\n' '\r\n' '\n' '\r' '\n' '\r\n' '')
# check_lines OPTION ROWS...: writes the input lines of the rows (each ended by the line break
# of BREAKS at its place, CR LF past them), runs format OPTION and checks every output line.
check_lines() {
  local option=$1
  shift
  local rows=("$@") row source pattern line i=0
  : >"$TMP/lines"
  for row in "${rows[@]}"; do
    IFS='|' read -r source _ <<<"$row"
    printf '%b' "$source${BREAKS[$i]-\\r\\n}" >>"$TMP/lines"
    i=$((i + 1))
  done
  run "$TMP/lines" format "$option" --keywords upper
  check "$option: exit 0 although some statements have errors (rc $RC)" [ "$RC" -eq 0 ]
  check "$option: nothing on standard error" is_empty "$TMP/err"
  check "$option: one output line per input line" [ "$(wc -l <"$TMP/out")" -eq "${#rows[@]}" ]
  mapfile -t got <"$TMP/out"
  i=0
  for row in "${rows[@]}"; do
    IFS='|' read -r source pattern <<<"$row"
    line=${got[$i]-<missing>}
    i=$((i + 1))
    if [[ $pattern == =* ]]; then
      put "$TMP/alone" "${pattern#=}"
      run "$TMP/alone" format --keywords upper
      one_line "$TMP/out"
      check "$option line $i: '$line' is the statement alone, on one line" [ "$line" = "$LINE" -a -n "$line" ]
      check "$option line $i: starts with SELECT, holds no CR" matches "$line" $'^SELECT [^\r]*$'
    else
      check "$option line $i: '$line' matches /$pattern/" matches "$line" "$pattern"
    fi
    # The line and column before an error message are the input's, and the message says the same.
    if [[ $line =~ ^error:\ ([0-9]+):([0-9]+):\ .*at\ position\ ([0-9]+)\ of\ line\ ([0-9]+) ]]; then
      check "$option line $i: prefix and message name line $i, one column" \
        [ "${BASH_REMATCH[1]}" = "$i" -a "${BASH_REMATCH[4]}" = "$i" -a "${BASH_REMATCH[2]}" = "${BASH_REMATCH[3]}" ]
    fi
  done
}
check_lines --lines "${LINES_CASES[@]}"

# --lines output does not depend on the statements before: every line equals the line
# given alone, whatever came before it.
i=0
for row in "${LINES_CASES[@]}"; do
  IFS='|' read -r source _ <<<"$row"
  i=$((i + 1))
  printf '%b\n' "$source" >"$TMP/alone"
  run "$TMP/alone" format --lines --keywords upper
  alone=$(cat "$TMP/out")
  alone=${alone/error: 1:/error: $i:}
  alone=${alone/of line 1./of line $i.}
  alone=${alone/of line 1 /of line $i }
  check "--lines line $i equals the statement given alone" [ "${got[$((i - 1))]-}" = "$alone" ]
done

# --tsv: the statement is the first column of tab-separated lines. Each row as for --lines.
TSV_CASES=(
  "select a from t\tthe first column|=select a from t"
  "select a\tfrom t|=select a"
  "\ta note without statement|^$"
  "select a from t where x = 1 blah\tnote|^error: 4:29: Invalid token 'blah' at position 29 of line 4\\.$"
  "select a from t;\tx; y|=select a from t"
)
check_lines --tsv "${TSV_CASES[@]}"

# ---------------------------------------------------------------------------------------
# model: the query model as JSON.
MODEL_SQL="SELECT o.Amount AS Total, c.Name, o.OrderNo FROM customer c INNER JOIN orders o ON c.CustNo = o.CustNo WHERE o.Amount > 100 AND NOT (c.City = 'London' OR c.City IN ('Paris', 'Rome')) ORDER BY c.Name, o.Amount DESC"
AGG_SQL="SELECT DISTINCT c.City, SUM(o.Amount) AS Total FROM customer c LEFT OUTER JOIN orders o ON c.CustNo = o.CustNo GROUP BY 1 HAVING SUM(o.Amount) > 1000"
put "$TMP/model.sql" "$MODEL_SQL\n"
put "$TMP/agg.sql" "$AGG_SQL\n"
run "$TMP/model.sql" model
cp "$TMP/out" "$TMP/model.json"
check "model: exit 0, quiet (rc $RC)" [ "$RC" -eq 0 -a ! -s "$TMP/err" ]
run "$TMP/agg.sql" model --no-quote --keywords lower --functions upper
cp "$TMP/out" "$TMP/agg.json"
check "model of an aggregate: exit 0 (rc $RC)" [ "$RC" -eq 0 ]
HAND_SQL="SELECT upper(c.City), count(*) FROM customer c JOIN orders o ON o.CustNo = c.CustNo AND o.Amount > 10 GROUP BY upper(c.City) ORDER BY count(*) DESC, 2 NULLS LAST LIMIT 2, 5"
put "$TMP/hand.sql" "$HAND_SQL\n"
run "$TMP/hand.sql" model --no-quote
cp "$TMP/out" "$TMP/hand.json"
check "model of a hand-written statement: exit 0 (rc $RC)" [ "$RC" -eq 0 ]

if command -v python3 >/dev/null 2>&1; then
  cat >"$TMP/check_model.py" <<'EOF'
import json, sys

failures = []
def expect(name, cond):
    if not cond:
        failures.append(name)

m = json.load(open(sys.argv[1]))
expect("top-level keys", list(m) == ["distinct", "tables", "where", "having", "groupBy", "orderBy",
                                    "limit", "offset", "readGrouping", "keptItems"])
expect("no limit", m["limit"] == "" and m["offset"] == "")
expect("derived grouping", m["readGrouping"] is False and m["keptItems"] == {"groupBy": [], "orderBy": []})
expect("not distinct", m["distinct"] is False)
tables = m["tables"]
expect("two tables", [(t["name"], t["alias"]) for t in tables] == [("customer", "c"), ("orders", "o")])
cust, orders = tables
expect("table keys", all(list(t) == ["name", "alias", "columns", "joins"] for t in tables))
cols = [c for t in tables for c in t["columns"]]
expect("column keys", all(list(c) == ["text", "kind", "outputName", "fieldIndex", "args"] for c in cols))
expect("columns in select-list order inside their table",
       all([c["fieldIndex"] for c in t["columns"]] == sorted(c["fieldIndex"] for c in t["columns"]) for t in tables))
expect("field indexes cover the select list", sorted(c["fieldIndex"] for c in cols) == [0, 1, 2])
by_index = {c["fieldIndex"]: c for c in cols}
expect("output names by position", [by_index[i]["outputName"] for i in range(3)] == ["Total", "Name", "OrderNo"])
expect("orders holds Amount and OrderNo", [c["text"] for c in orders["columns"]] == ["Amount", "OrderNo"])
expect("customer holds Name", [c["text"] for c in cust["columns"]] == ["Name"])
expect("plain columns are fields without args", all(c["kind"] == "field" and c["args"] == [] for c in cols))
expect("one join at customer", cust["joins"] == [{"leftField": "CustNo", "rightTable": "o",
       "rightField": "CustNo", "operator": "=", "joinKind": "INNER"}])
expect("no join at orders", orders["joins"] == [])

where = m["where"]
expect("where: All", where["groupKind"] == "All" and len(where["conditions"]) == 2)
first, second = where["conditions"]
expect("condition keys", list(first) == ["expression", "operator", "values"])
expect("first condition", first["operator"] == ">" and first["expression"]["kind"] == "field"
       and "Amount" in first["expression"]["text"]
       and first["values"] == [{"text": "100", "kind": "integer", "args": []}])
expect("second is a group", list(second) == ["group"])
group = second["group"]
expect("NOT (a OR b) is None", group["groupKind"] == "None" and len(group["conditions"]) == 2)
eq, inlist = group["conditions"]
expect("string value", eq["operator"] == "=" and eq["values"] == [{"text": "'London'", "kind": "string", "args": []}])
expect("IN list values", inlist["operator"] == "IN" and [v["text"] for v in inlist["values"]] == ["'Paris'", "'Rome'"])
expect("having empty", m["having"] == {"groupKind": "All", "conditions": []})
expect("no group by", m["groupBy"] == [])
expect("order by", m["orderBy"] == [{"item": "c.Name", "descending": False}, {"item": "o.Amount", "descending": True}])

a = json.load(open(sys.argv[2]))
expect("aggregate: distinct", a["distinct"] is True)
expect("aggregate: LEFT OUTER", a["tables"][0]["joins"][0]["joinKind"] == "LEFT OUTER")
acols = {c["fieldIndex"]: c for t in a["tables"] for c in t["columns"]}
total = acols[1]
expect("aggregate column is a function", total["kind"] == "function" and total["text"].upper() == "SUM"
       and total["outputName"] == "Total")
expect("aggregate args", [(x["text"], x["kind"], x["args"]) for x in total["args"]] == [("Amount", "field", [])])
expect("group by derived from the select list", len(a["groupBy"]) == 1 and a["groupBy"][0].replace('"', "").endswith("c.City"))
having = a["having"]["conditions"]
expect("having condition", len(having) == 1 and having[0]["expression"]["kind"] == "function"
       and having[0]["operator"] == ">" and having[0]["values"][0]["kind"] == "integer"
       and [x["kind"] for x in having[0]["expression"]["args"]] == ["field"])
expect("empty where", a["where"] == {"groupKind": "All", "conditions": []})
expect("no order by", a["orderBy"] == [])

# A statement as written by hand: its own grouping, kept items, a limit.
h = json.load(open(sys.argv[3]))
expect("hand: read grouping", h["readGrouping"] is True and h["groupBy"] == ["upper(c.City)"])
expect("hand: kept items", h["keptItems"] == {"groupBy": [0], "orderBy": [0]})
expect("hand: sorting", [(o["item"], o["descending"], o.get("nulls", "")) for o in h["orderBy"]]
       == [("count(*)", True, ""), ("2", False, "last")])
expect("hand: limit", (h["limit"], h["offset"]) == ("5", "2"))
expect("hand: kept ON condition", h["tables"][1].get("joinConditions") == ["o.Amount > 10"]
       and "joinConditions" not in h["tables"][0])

for f in failures:
    print(f)
EOF
  python3 "$TMP/check_model.py" "$TMP/model.json" "$TMP/agg.json" "$TMP/hand.json" >"$TMP/model_failures" 2>&1 || echo "python error" >>"$TMP/model_failures"
  while IFS= read -r what; do fail "model JSON: $what"; done <"$TMP/model_failures"
  check "model JSON checks ran" [ ! -s "$TMP/model_failures" ]
else
  # Without python3: the shape through the pretty-printed text.
  for pattern in '"distinct": false' '"name": "customer"' '"alias": "o"' '"joinKind": "INNER"' \
    '"groupKind": "None"' '"operator": "IN"' '"kind": "integer"' '"outputName": "Total"' \
    '"item": "c.Name"' '"descending": true'; do
    check "model JSON holds $pattern" grep -qF "$pattern" "$TMP/model.json"
  done
  for pattern in '"distinct": true' '"joinKind": "LEFT OUTER"' '"kind": "function"' '"groupBy": ['; do
    check "aggregate model JSON holds $pattern" grep -qF "$pattern" "$TMP/agg.json"
  done
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
