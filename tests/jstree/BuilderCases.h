#pragma once

// The builders' cases, shared by the table tests, which compare the texts,
// and by the node run, which parses those meant to be whole scripts.

#include "jstree/Java12.h"
#include "jstree/Java3.h"
#include "jstree/Java6.h"
#include "jstree/Java9.h"

#include <QList>
#include <QString>

template <class Values>
struct BuilderCase {
    const char* name;
    Values values;
    QString expected; // the text, or the refusal's message
    bool refused = false;
    bool script = true; // the text parses as JavaScript (some edge cases leave gaps)
};

using ObjectCase = BuilderCase<jstree::ObjectValues>;
using WindowOpenCase = BuilderCase<jstree::WindowOpenValues>;
using ConditionCase = BuilderCase<jstree::ConditionValues>;
using DateCase = BuilderCase<jstree::DateValues>;

const QList<ObjectCase>& objectCases();
const QList<WindowOpenCase>& windowOpenCases();
const QList<ConditionCase>& conditionCases();
const QList<DateCase>& dateCases();
