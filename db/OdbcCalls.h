#pragma once
// The two ODBC calls the layer makes itself (on statements of Qt's ODBC driver, SQL Server only),
// reached through the driver manager Qt's ODBC driver has loaded: the module does not link the
// driver manager, so a start on the embedded engine never loads it.
#include <sql.h>

namespace odbc {

// False (and nothing done) when the driver manager cannot be loaded.
bool setStatementAttribute(SQLHSTMT statement, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length);
// SQL_ERROR when the driver manager cannot be loaded.
SQLRETURN diagnosticRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state,
                           SQLINTEGER* native, SQLCHAR* text, SQLSMALLINT textLength, SQLSMALLINT* length);

}  // namespace odbc
