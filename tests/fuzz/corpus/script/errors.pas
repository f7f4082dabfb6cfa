var a: array[1..3] of double;
a[4] := 1 div 0;
s := 'abc'; s[5] := 'x';
x := y
