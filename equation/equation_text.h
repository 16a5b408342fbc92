// Typed expressions made ready for the parser, and tokens described for the list.
#pragma once

#include <string>

class CEquation;

// Upper-cases a typed expression and puts a blank around each operator where the parser
// needs one; a comment line's text is left alone. A sign that belongs to a number's
// exponent (1E-5) and a token that begins a longer one (SQR in SQRT, IF in IFF) are kept whole.
void NormaliseEquationText(const CEquation& line, std::string& text);

// One token of an expression as the list shows it: a controller register by its
// directory and long name ("???" when unknown), anything else upper-cased.
std::string DescribeEquationToken(const std::string& token);
