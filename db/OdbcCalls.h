#pragma once
// The ODBC calls the layer makes itself, on the handles of Qt's ODBC driver (SQL Server only).
// The module does not link the ODBC driver manager: a start on the embedded engine never loads
// it (nor the libraries it brings). Qt's ODBC driver loads it with the first SQL Server
// connection, and these calls reach that same instance, so the handles they get are its own.
#include <sql.h>
#include <sqlext.h>

namespace odbc {

// Whether the driver manager could be reached (loaded once, on the first call of any function
// here). Without it every call below returns SQL_ERROR and does nothing. Called before the first
// SQL Server connection opens, so that the ODBC driver finds the driver manager loaded.
bool available();

SQLRETURN allocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output);
SQLRETURN freeHandle(SQLSMALLINT type, SQLHANDLE handle);
SQLRETURN setStmtAttr(SQLHSTMT statement, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length);
SQLRETURN bindParameter(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT ioType, SQLSMALLINT valueType,
                        SQLSMALLINT parameterType, SQLULEN columnSize, SQLSMALLINT digits, SQLPOINTER value,
                        SQLLEN bufferLength, SQLLEN* indicator);
SQLRETURN execDirect(SQLHSTMT statement, SQLCHAR* text, SQLINTEGER length);
SQLRETURN moreResults(SQLHSTMT statement);
SQLRETURN getDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state, SQLINTEGER* native,
                     SQLCHAR* text, SQLSMALLINT textLength, SQLSMALLINT* length);

}  // namespace odbc
