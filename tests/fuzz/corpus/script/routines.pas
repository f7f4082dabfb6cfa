program seeds;
{ routines, var parameters, recursion }
const n = 10; half = n / 2;
var a: array[1..n] of integer; m: array[1..2, 0..3] of double; i, t: integer;
procedure swap(var p, q: integer); var k: integer; begin k := p; p := q; q := k end;
function fact(k: integer): integer; begin if k <= 1 then result := 1 else result := k * fact(k - 1) end;
function twice(x: double): double; begin exit(2 * x) end;
begin
  for i := 1 to n do a[i] := n - i;
  swap(a[1], a[2]); inc(a[3], 4); dec(t);
  m[2][3] := twice(half) + fact(5);
  case a[1] of 0: t := 1; 1..8, 9: t := 2; else t := 3 end;
end.
