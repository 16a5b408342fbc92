// The dialogs of an online edit as a user answers them: the new value typed, then OK.
#pragma once

#include <string>
#include <utility>

#include "views/program_code_edit.h"

class TypedValueDialogs : public ParamEditDialogs {
 public:
  explicit TypedValueDialogs(std::string value) : value_(std::move(value)) {}
  bool Run(const DBParam&, ParamEditFields& fields) override {
    fields.new_value = value_;
    return true;
  }

 private:
  std::string value_;
};
