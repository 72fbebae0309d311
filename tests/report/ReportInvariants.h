#pragma once

#include "report/QkbbDoc.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

// From now on, every operation doc announces is followed by a check of its
// report's arrays against its grid.
inline void WatchInvariants(CQkbbDoc& doc)
{
    QObject::connect(&doc, &CQkbbDoc::changed, &doc,
                     [&doc] { EXPECT_EQ(doc.m_data.checkInvariants(), QString()) << "after an operation"; });
}
