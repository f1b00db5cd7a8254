// The kinds of parse error of the SQL text core.
#pragma once

namespace dravel {

// What a parse error is about: EDVParserError::ErrorCode.
enum TDVErrorCode : int {
  dvecInvalidToken = 1,        // a token the statement cannot take there
  dvecUnexpectedEnd = 2,       // the text ends inside the statement
  dvecUnterminatedString = 3,  // a quote without its closing quote
  dvecNestingTooDeep = 4,      // deeper than kMaxNesting
  dvecAfterStatement = 5,      // text after the statement and its ";"
  dvecEmptyName = 6,           // a name in quotes with nothing between them
  dvecUnterminatedComment = 7, // a "/*" without its "*/"
};

}  // namespace dravel
