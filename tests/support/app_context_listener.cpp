// Gives every test of a program that links the application a fresh application context: the store,
// the locale, the home lists and the loaders of one test never reach the next. The context is made
// before the test's fixture and ended after it.
#include "state/app_context.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FreshAppContext final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        m_context = std::make_unique<merova::AppContext>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_context.reset(); }

    std::unique_ptr<merova::AppContext> m_context;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshAppContext);
    return true;
}();

} // namespace
