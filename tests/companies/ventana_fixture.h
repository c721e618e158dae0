#pragma once
// Window tests: the main window's end of the program is a no-op, and every
// window and modal driver goes at the end of each test.

#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <functional>

class VentanaTest : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        terminar_ = Form1::Terminar;
        Form1::Terminar = [] {};
    }
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        Form1::Terminar = terminar_;
        NorvaltaTest::TearDown();
    }

private:
    std::function<void()> terminar_;
};
