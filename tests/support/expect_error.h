// What a call throws, as one expression: each error case of a table then reads as one EXPECT line.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <utility>

// The message of the E that the call throws; the test fails when it throws nothing or another kind.
template <typename E, typename F>
std::string ErrorOf(F&& call) {
  try {
    std::forward<F>(call)();
  } catch (const E& error) {
    return error.what();
  } catch (const std::exception& other) {
    ADD_FAILURE() << "another kind of error thrown: " << other.what();
    return other.what();
  }
  ADD_FAILURE() << "no error thrown";
  return "no error";
}

// The message of the E that the call throws, or "" when it succeeds.
template <typename E, typename F>
std::string OutcomeOf(F&& call) {
  try {
    std::forward<F>(call)();
  } catch (const E& error) {
    return error.what();
  }
  return "";
}
