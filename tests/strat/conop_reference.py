# Reference figures of tests/strat/conop_test.cpp and conopform_test.cpp, written apart from the
# C++ code: the shell sort, the penalty of a sequence, the coexistence rules, the start with the
# run-time generator, and a brute force over all admissible sequences. Run: /usr/bin/python3 conop_reference.py
import itertools, math
LARGE=77
def asort(keys):  # keys 1-based list with keys[0] unused
    N=len(keys)-1; L=list(range(N+1))
    if N<1: return L
    m=2**int(math.floor(math.log(N)/math.log(2)+1e-12))-1
    while m>0:
        for j in range(1,N-m+1):
            if keys[L[j]]>keys[L[j+m]]:
                t=L[j+m]; L[j+m]=L[j]
                if j<=m: L[j]=t
                else:
                    i=j-m
                    while True:
                        if keys[t]>keys[L[i]]: L[i+m]=t; break
                        L[i+m]=L[i]; i-=m
                        if i<1: L[i+m]=t; break
        m//=2
    return L
class P:
    def __init__(s,A,B):  # A[t][j], lists 0-based taxa, sections
        s.A=A; s.B=B; s.n=len(A); s.ns=len(A[0]); n=s.n
        s.rows=[]  # per section list of (taxon,kind,level) 
        for j in range(s.ns):
            keys=[0]+[A[t][j] for t in range(n)]+[B[t][j] for t in range(n)]
            L=asort(keys)[1:]
            rows=[]
            for e in L:
                if keys[e]==0: continue
                rows.append((e,1,keys[e]) if e<=n else (e-n,2,keys[e]))
            s.rows.append(rows)
        s.rowref={}
        for j,rows in enumerate(s.rows):
            if not rows: continue
            lol=next((r+1 for r,x in enumerate(rows) if x[1]==2),1)
            hof=next((r+1 for r in range(len(rows)-1,-1,-1) if rows[r][1]==1),len(rows))
            for t in range(1,n+1):
                s.rowref[(t,1,j)]=hof; s.rowref[(t,2,j)]=lol
            for r,(t,k,l) in enumerate(rows): s.rowref[(t,k,j)]=r+1
    def w(s,t,k,j): return 1.0 if (s.A if k==1 else s.B)[t-1][j]!=0 else 0.0
    def epen(s,ev,z,j):
        t,k,tg=ev
        if k==1: f=-1 if tg>=z else LARGE
        else: f=1 if tg<z else -LARGE
        return s.w(t,k,j)*f*(z-tg)
    def penalty(s,perm):  # perm: dict event->position, events 1..2n
        n=s.n; order=sorted(range(1,2*n+1),key=lambda e:-perm[e])
        evs=[(e,1) if e<=n else (e-n,2) for e in order]
        tot=0; placed={}
        for j,rows in enumerate(s.rows):
            if not rows: continue
            lev=lambda r: rows[r-1][2]
            tgt=[(t,k,lev(s.rowref[(t,k,j)]),s.rowref[(t,k,j)]) for (t,k) in evs]
            pl=[0]*len(tgt); sc=[0.0]*(len(rows)+2); c=len(rows)
            for k,(t,kd,tl,r) in enumerate(tgt):
                if r<=c: pl[k]=r; c=r; continue
                pl[k]=c; sc[c]+=s.epen((t,kd,tl),lev(c),j)
                while c+1<=len(rows):
                    tt=c+1; Z=lev(tt); D=0; b=k
                    while b>=0 and pl[b]==c: D+=s.epen(tgt[b][:3],Z,j); b-=1
                    if sc[c]<D: break
                    b=k
                    while b>=0 and pl[b]==c: pl[b]=tt; b-=1
                    sc[tt]+=D; sc[c]=0; c=tt
            tot+=sum(sc[1:len(rows)+1])
            placed[j]=[(t,kd,lev(p)) for (t,kd,_,_),p in zip(tgt,pl)]
        return tot,placed
def coexist(A,B):
    n=len(A); ns=len(A[0]); C=[[0]*n for _ in range(n)]
    for k in range(ns):
        for l in range(n):
            al,bl=A[l][k],B[l][k]
            for j in range(n):
                aj,bj=A[j][k],B[j][k]
                m=False
                if al>0 and al==aj: m=True
                if al>0 and al==bj: m=True
                if al>0 and al<aj<=bl: m=True
                if al>0 and al<bj<=bl: m=True
                if al>0 and bl==0 and (aj>al or bj>al): m=True
                if bl>0 and bl==bj: m=True
                if bl>0 and al==0 and ((bj>0 and bj<bl) or (aj>0 and aj<bl)): m=True
                if m: C[l][j]=C[j][l]=1
    for l in range(n):
        for j in range(l+1,n):
            if C[l][j]: continue
            up=lambda u,lo: any(B[lo][k]>0 and A[u][k]>B[lo][k] for k in range(ns))
            if up(j,l) and up(l,j): C[l][j]=C[j][l]=1
    return C
def admissible(perm,n,C):
    for t in range(1,n+1):
        if perm[t]>perm[n+t]: return False
    for i in range(n):
        for j in range(n):
            if i!=j and C[i][j] and perm[n+i+1]<perm[j+1]: return False
    return True
def brute(A,B):
    n=len(A); p=P(A,B); C=coexist(A,B); best=None
    for seq in itertools.permutations(range(1,2*n+1)):
        perm={e:seq[e-1] for e in range(1,2*n+1)}
        if not admissible(perm,n,C): continue
        v,_=p.penalty(perm)
        if best is None or v<best[0]: best=(v,seq)
    return best,C
class LCG:
    def __init__(s,seed): s.s=seed
    def u(s):
        s.s=(s.s*134775813+1)%2**32; return s.s/4294967296.0
def start(A,B,C,rng,J=0):
    n=len(A); N=2*n; ini=[0]*(N+1)
    lv=[0]+[A[t][J] for t in range(n)]+[B[t][J] for t in range(n)]
    nF=sum(1 for t in range(n) if A[t][J]==0); nL=sum(1 for t in range(n) if B[t][J]==0)
    L=asort(lv)
    for k in range(nF+nL+1,N+1): ini[L[k]]=k-nL
    for cnt,first,off in [(nF,1,0),(nL,n+1,N-nL)]:
        if cnt==0: continue
        u=[0]+[rng.u() for _ in range(cnt)]
        arr=asort(u); nx=1
        for e in range(first,first+n):
            if ini[e]==0: ini[e]=arr[nx]+off; nx+=1
    for i in range(n):
        for j in range(n):
            if j!=i and C[i][j] and ini[n+i+1]<ini[j+1]:
                ini[n+i+1],ini[j+1]=ini[j+1],ini[n+i+1]
    return ini[1:]

if __name__ == '__main__':
    import numpy as np
    print('shell sort', asort([0, 3, 1, 2, 1, 3, 2, 1, 2.0]), asort([0, 5, 5, 5, 1, 1, 0, 5, 0, 0, 2]))
    two = P([[1, 2], [2, 1], [3, 0]], [[4, 6], [5, 0], [3, 4]])
    print('two sections', two.rows)
    for seq in [(1, 2, 3, 4, 5, 6), (3, 1, 2, 6, 5, 4)]:
        print('penalty', seq, two.penalty({e: seq[e - 1] for e in range(1, 7)}))
    A, B = [[1, 1], [2, 2], [0, 3], [0, 5]], [[3, 6], [4, 7], [0, 4], [0, 8]]
    for seed in (1, 12345):
        print('start', seed, start(A, B, coexist(A, B), LCG(seed)))
    print('temperatures', 400 * np.cumprod(np.full(300, 0.95))[[0, 9, 99, 298, 299]])
    print('three sections minimum', brute([[1, 1, 2], [2, 3, 1], [5, 4, 5]], [[2, 2, 3], [6, 5, 4], [6, 6, 7]]))
